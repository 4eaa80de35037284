/*
 * Provides the window icon as a static 16 x 16 RGBA buffer, built once on first use, with each of
 * its 256 pixels set to the same four bytes.
 */
#include "host/icon.hpp"

#include <array>

namespace meruva {

std::span<const std::uint8_t> icoana_fereastra_rgba() {
    static const std::array<std::uint8_t, 16 * 16 * 4> pixeli = [] {
        std::array<std::uint8_t, 16 * 16 * 4> p{};
        for (std::size_t i = 0; i < 16 * 16; ++i) {
            p[i * 4 + 0] = 0x1f;
            p[i * 4 + 1] = 0x6f;
            p[i * 4 + 2] = 0x5c;
            p[i * 4 + 3] = 0xff;
        }
        return p;
    }();
    return pixeli;
}

}  // namespace meruva
