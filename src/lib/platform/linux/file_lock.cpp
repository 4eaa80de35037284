#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/system_error.hpp"

namespace meruva {

std::expected<BlocareFisier, std::string> BlocareFisier::ia(const std::filesystem::path& cale) {
    int fd;
    do {
        fd = ::open(cale.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(text_eroare_sistem(errno));
    BlocareFisier blocare(fd);
    // flock, not fcntl: its lock belongs to the open file, so two holders in one process
    // exclude each other as two processes do.
    int r;
    do {
        r = ::flock(fd, LOCK_EX);
    } while (r != 0 && errno == EINTR);
    if (r != 0) return std::unexpected(text_eroare_sistem(errno));
    return blocare;
}

BlocareFisier::BlocareFisier(BlocareFisier&& alta) noexcept
    : descriptor_(std::exchange(alta.descriptor_, -1)) {}

BlocareFisier& BlocareFisier::operator=(BlocareFisier&& alta) noexcept {
    if (this != &alta) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(alta.descriptor_, -1);
    }
    return *this;
}

// Closing the file lets the lock go.
BlocareFisier::~BlocareFisier() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace meruva
