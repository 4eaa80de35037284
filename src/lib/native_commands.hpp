// The host's own page commands: tipareste_raw (raw bytes to a network printer) and
// scrie_fisier (a text file into an existing folder). Stateless: every call opens and closes its
// own connection or file. Each runs to its end on the calling thread (the window's main thread)
// before it answers; errors are the Romanian texts the page shows unchanged.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "host/apel.hpp"

namespace meruva {

// Both the connect time-out and the send time-out of a printer's connection.
inline constexpr std::chrono::seconds TIMEOUT_IMPRIMANTA{3};

// Takes "tipareste_raw" and "scrie_fisier" (exact names), reads their arguments, runs them and
// answers (null or the error text) before returning true; returns false, without answering,
// for any other name.
bool trateaza_apel(const Apel& apel, const Raspuns& raspuns);

// Connects to the literal "IP:port" `adresa`, sends every byte of `date` and closes. Blocks at
// most TIMEOUT_IMPRIMANTA for the connection plus TIMEOUT_IMPRIMANTA for each send that stalls.
std::expected<void, std::string> tipareste_raw(std::string_view adresa,
                                               std::span<const std::uint8_t> date);

// Writes `continut` unchanged into the file `nume` of the existing folder `folder`, creating it
// or replacing its content, and only once per name: a name already placed there answers success
// and writes nothing (see pune_fisier_o_data).
std::expected<void, std::string> scrie_fisier(std::string_view folder, std::string_view nume,
                                              std::string_view continut);

// False for a name holding "/", "\" or "..", anywhere; the empty name passes.
bool nume_fisier_valid(std::string_view nume);

}  // namespace meruva
