#include "platform/system_error.hpp"

#include <string.h>

namespace meruva {

std::string text_eroare_sistem(int cod) {
    char buf[256];
    // The GNU strerror_r: thread-safe, in the language of LC_MESSAGES.
    std::string text = strerror_r(cod, buf, sizeof buf);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text + " (os error " + std::to_string(cod) + ")";
}

}  // namespace meruva
