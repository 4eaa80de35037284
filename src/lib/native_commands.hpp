// The host's own page commands: tipareste_raw (raw bytes to a network printer) and
// scrie_fisier (a receipt file into an existing folder). Every call opens and closes its own
// connection, file or store; what is kept between calls is each receipt name's fate, in the
// application's database (receipt_fates.hpp). Each runs to its end on the calling thread (the
// window's main thread) before it answers; errors are the Romanian texts the page shows
// unchanged.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/apel.hpp"
#include "sql/url.hpp"

namespace meruva {

// Both the connect time-out and the send time-out of a printer's connection.
inline constexpr std::chrono::seconds TIMEOUT_IMPRIMANTA{3};

// Takes "tipareste_raw" and "scrie_fisier" (exact names), reads their arguments, runs them and
// answers (null or the error text) before returning true; returns false, without answering,
// for any other name. `folder_date` is the application's data folder, where scrie_fisier keeps
// the receipt names' fates.
bool trateaza_apel(const Apel& apel, const Raspuns& raspuns, const FolderBaza& folder_date);

// Connects to the literal "IP:port" `adresa`, sends every byte of `date` and closes. Blocks at
// most TIMEOUT_IMPRIMANTA for the connection plus TIMEOUT_IMPRIMANTA for each send that stalls.
std::expected<void, std::string> tipareste_raw(std::string_view adresa,
                                               std::span<const std::uint8_t> date);

// The start of the answer when a receipt name's fate is unknown: the record of fates in the
// database cannot be opened, read or written (its disk full, the folder not writable, the file
// damaged), or the receipt folder cannot be examined. It starts with none of the final refusals'
// texts.
inline constexpr std::string_view TEXT_SOARTA_NECUNOSCUTA =
    "Evidența bonurilor fiscale nu poate fi scrisă: ";
// The answer when another write of a receipt, in this process or another instance, still held
// the record at the end of ASTEPTARE_BON: nothing was done; the name's fate is that write's.
inline constexpr std::string_view TEXT_BON_IN_LUCRU =
    "Alt ecran scrie acum bonul fiscal. Încearcă din nou.";
// The answer when only the register can tell whether the name was placed: a write was stopped
// after its mark and its prepared file is gone, with no receipt of the name in the folder. It
// stays so until the staff answer (bon_iesit).
inline constexpr std::string_view TEXT_BON_NESTIUT =
    "Nu se știe dacă bonul fiscal a ajuns la casa de marcat. Verifică pe casa de marcat.";
// The final refusal of a name the staff said never reached the register.
inline constexpr std::string_view TEXT_BON_NEIESIT = "Bonul fiscal nu a ieșit la casa de marcat.";
// The longest a write waits for another writer of the record before it answers
// TEXT_BON_IN_LUCRU, the database's other writers included.
inline constexpr std::chrono::seconds ASTEPTARE_BON{5};

// Places `continut` unchanged as the file `nume` of the existing folder `folder`, whole (a
// reader of the folder never sees a part) and at most once per name, in any folder, by any
// process on the same data folder `folder_date`, whose database keeps each name's fate. What the
// page may rely on:
// - success: the file is in the folder now, or was placed there before (it may have been taken
//   since), or the staff said it reached the register; then nothing is written, even when the
//   folder is gone;
// - a refusal starting with "Folderul nu există: ", "Nume de fișier invalid.", "Nu pot scrie
//   fișierul: " or TEXT_BON_NEIESIT: nothing was placed and this name never will be; every later
//   write of a name that passes nume_fisier_valid answers the same text;
// - TEXT_BON_NESTIUT: whether the name was placed cannot be known; nothing is written for it
//   until the staff answer with `bon_iesit` (the other arguments as before): true, it reached the
//   register (success from then on); false, it did not (TEXT_BON_NEIESIT from then on). The first
//   answer given is final, on any screen; a later one answers the fate it set. An answer for a
//   name that was not in question sets its fate all the same, and writes nothing;
// - any other refusal (TEXT_SOARTA_NECUNOSCUTA, TEXT_BON_IN_LUCRU): the fate is unknown for now;
//   nothing was placed by this call, and a later write of the name may still place it.
// A file already under `nume` that no write placed is replaced and keeps its permission bits.
// A write that was stopped after its file was prepared and marked is finished by the next write
// of the name with what it prepared, never with the new `continut`. Writes of one name, in this
// process or another, take turns (a lock on the data folder), each waiting ASTEPTARE_BON at
// most; the second answers the first's fate. A fate only moves forward: a placed name is never
// refused, nor a refused one placed.
std::expected<void, std::string> scrie_fisier(std::string_view folder, std::string_view nume,
                                              std::string_view continut,
                                              const FolderBaza& folder_date,
                                              std::optional<bool> bon_iesit = std::nullopt);

// False for a name holding "/", "\" or "..", anywhere; the empty name passes.
bool nume_fisier_valid(std::string_view nume);

}  // namespace meruva
