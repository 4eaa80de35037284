// The receipt folder as the receipt writer needs it: is a path a folder, where does a name inside
// it go, and the steps by which a file appears there whole under its name: prepared beside the
// receipts, then renamed into place. These steps hold no record of what was placed; the caller
// keeps each name's fate (receipt_fates.hpp) and runs them under its lock. Errors are system
// error texts (platform/system_error.hpp). Stateless; any thread.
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

// True when `nume` inside `folder` is a regular file, not following a link there.
bool este_fisier(std::string_view folder, std::string_view nume);

// The path of `nume` inside `folder`, joined by this system's separator unless the folder's
// text already ends in one.
std::string uneste_cale(std::string_view folder, std::string_view nume);

// Writes the whole of `continut`, flushed to the disk with its name, as the prepared file of
// `nume`: in the hidden subfolder ".meruva-tmp" of `folder` (created when missing), never in
// `folder` itself, so that a reader of the folder only ever sees whole files. It takes the
// permission bits of a file already under `nume`. Fails when `nume` names the folder itself or
// a directory in it, or when the prepared file cannot be written; then no prepared file is left
// and `folder` is as it was.
std::expected<void, std::string> pregateste_fisier(std::string_view folder, std::string_view nume,
                                                   std::span<const std::uint8_t> continut);

enum class Mutare {
    Mutat,     // the prepared file is now `nume` in the folder
    Disparut,  // there is no prepared file (nor, maybe, its folder): it went in, or was removed
    Ramas,     // the rename failed and the prepared file is still where it was: nothing placed
    Nestiut,   // the rename failed and whether the prepared file is still there cannot be seen
};

struct RezultatMutare {
    Mutare mutare;
    std::string eroare;  // all but Mutat: why the rename failed
};

// Renames the prepared file of `nume` onto `nume` in `folder`, replacing a file there, and
// flushes the folder so that the new name reaches the disk.
RezultatMutare muta_pregatit(std::string_view folder, std::string_view nume);

// Removes the prepared file of `nume`, if any.
void sterge_pregatit(std::string_view folder, std::string_view nume);

// True when the previous version of the writer left its mark that `nume` went (or was about to
// go) into `folder`: that version kept its marks in the hidden subfolder.
bool are_semn_vechi(std::string_view folder, std::string_view nume);

}  // namespace meruva
