// The host's own page commands: tipareste_raw (raw bytes to a network printer) and
// scrie_fisier (a text file into an existing folder). Stateless; each call runs to its end on
// the calling thread before it answers.
#pragma once

#include "host/apel.hpp"

namespace meruva {

// Takes "tipareste_raw" and "scrie_fisier" (exact names) and answers before returning true;
// returns false, without answering, for any other name.
bool trateaza_apel(const Apel& apel, const Raspuns& raspuns);

}  // namespace meruva
