// Reading a printer's address: a literal "IP:port" socket address and nothing else (no host
// names, no blanks). IPv4 as four decimal parts without leading zeros; IPv6 in brackets, with
// "::", a dotted last part and a "%" decimal zone index allowed; a decimal port 0..65535, leading
// zeros allowed. Pure function; any thread.
#pragma once

#include <optional>
#include <string_view>

#include "platform/net.hpp"

namespace meruva {

// The address, or nothing when the whole text is not one of the accepted forms.
std::optional<AdresaSocket> parseaza_adresa_imprimanta(std::string_view text);

}  // namespace meruva
