#include "native_commands.hpp"

namespace meruva {

bool trateaza_apel(const Apel&, const Raspuns&) { return false; }

}  // namespace meruva
