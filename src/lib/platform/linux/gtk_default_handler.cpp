/*
 * Opens a URL with the desktop's default application through GIO, answering the GError message, or
 * a fallback text when GIO gives none.
 */
#include <gio/gio.h>

#include "platform/default_handler.hpp"

namespace meruva {

std::expected<void, std::string> deschide_cu_aplicatia_implicita(const std::string& url) {
    GError* eroare = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &eroare)) return {};
    std::string text = eroare ? eroare->message : "no application handles " + url;
    g_clear_error(&eroare);
    return std::unexpected(text);
}

}  // namespace meruva
