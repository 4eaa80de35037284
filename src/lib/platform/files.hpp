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

// Places `continut` as the file `nume` inside `folder` at most once: the name shows either what
// it held before or the whole new text, never a part, and once a text has been placed under a
// name no later call, in this process or another, places one again, whether or not the file is
// still there (a reader may have taken it). The bytes are prepared and flushed in the hidden
// subfolder ".meruva-tmp" of `folder`, a durable mark is made there, and the prepared file is
// renamed onto `nume`. A call that finds the mark answers success and writes nothing; one that
// also finds the prepared file (its writer stopped between the mark and the rename) renames it,
// as it was prepared. No file but `nume` ever appears in `folder` itself. A file already there
// without a mark is replaced and keeps its permission bits. On failure nothing is placed and
// `nume` is left as it was. Marks go after a month. One call at a time per folder (a file lock).
std::expected<void, std::string> pune_fisier_o_data(std::string_view folder, std::string_view nume,
                                                    std::span<const std::uint8_t> continut);

}  // namespace meruva
