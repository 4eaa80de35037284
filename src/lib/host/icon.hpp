// The window's 16 x 16 icon: RGBA, row by row from the top, 1024 bytes. Static data.
#pragma once

#include <cstdint>
#include <span>

namespace meruva {
std::span<const std::uint8_t> icoana_fereastra_rgba();
}
