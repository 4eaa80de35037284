// The file system as the receipt writer needs it: is a path a folder, where does a name inside
// it go, and writing a whole file. Errors are system error texts (platform/system_error.hpp).
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace meruva {

// True when `cale` names an existing directory, following links. A path that cannot be
// examined (missing, not a directory, no access, empty, a NUL inside) is no folder.
bool este_folder(std::string_view cale);

// The path of `nume` inside `folder`, joined by this system's separator unless the folder's
// text already ends in one.
std::string uneste_cale(std::string_view folder, std::string_view nume);

// Creates the file or truncates the existing one (same file, same attributes), writes every
// byte unchanged and closes it. Bytes written before a failure stay in the file.
std::expected<void, std::string> scrie_tot_in_fisier(std::string_view cale,
                                                     std::span<const std::uint8_t> continut);

}  // namespace meruva
