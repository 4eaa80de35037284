// Hands an address to the desktop's default handler for its scheme (browser, mail, phone).
// Main thread.
#pragma once

#include <expected>
#include <string>

namespace meruva {

// On failure, the desktop's reason.
std::expected<void, std::string> deschide_cu_aplicatia_implicita(const std::string& url);

}  // namespace meruva
