// The system error text that a failed operating-system call adds to a host message: the
// system's message for the error code, then " (os error N)"; or one of two fixed texts.
// Pure functions and constants; any thread.
#pragma once

#include <string>
#include <string_view>

namespace meruva {

// A connection that is not established within its time-out.
inline constexpr std::string_view TEXT_CONEXIUNE_EXPIRATA = "connection timed out";
// A send or a file write that reports no byte written.
inline constexpr std::string_view TEXT_SCRIERE_INCOMPLETA = "failed to write whole buffer";

// "<the system's message for cod> (os error <cod>)", in the process's language.
std::string text_eroare_sistem(int cod);

}  // namespace meruva
