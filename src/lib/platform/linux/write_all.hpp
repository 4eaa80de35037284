// The loop shared by socket sends and file writes on Linux: every byte, in order, interrupted
// calls repeated. Internal to platform/linux; any thread.
#pragma once

#include <cerrno>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "platform/system_error.hpp"

namespace meruva::linux_io {

// `scrie(p, n)` writes some of the n bytes at p and answers how many, or -1 with errno set.
template <class Scrie>
std::expected<void, std::string> scrie_tot(std::span<const std::uint8_t> date, Scrie scrie) {
    while (!date.empty()) {
        auto n = scrie(date.data(), date.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(text_eroare_sistem(errno));
        }
        if (n == 0) return std::unexpected(std::string(TEXT_SCRIERE_INCOMPLETA));
        date = date.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace meruva::linux_io
