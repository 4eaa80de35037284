// The file system as the receipt writer needs it: is a path a folder, where does a name inside
// it go, and writing a file that appears whole or not at all. Errors are system error texts
// (platform/system_error.hpp). Stateless; any thread.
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

// Writes `continut` as the file `nume` inside `folder` so that the name shows either what it
// held before or the whole new text, never a part: the bytes go to a new file in the hidden
// subfolder ".meruva-tmp" of `folder`, are flushed to disk, and that file is renamed onto `nume`.
// No file but `nume` ever appears in `folder` itself. A file already there is replaced and keeps
// its permission bits. On failure the temporary file is removed and `nume` is left as it was.
// Temporary files that a process killed half-way left behind are removed, and the subfolder goes
// once it is empty.
std::expected<void, std::string> scrie_fisier_intreg(std::string_view folder, std::string_view nume,
                                                     std::span<const std::uint8_t> continut);

}  // namespace meruva
