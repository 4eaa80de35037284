// The page's files, embedded at build time Brotli-compressed, and the lookup that answers the
// web view's requests from them. The table is read-only; every function may be called from any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace meruva {

struct Activ {
    std::string_view cheie;  // "/index.html", "/assets/index-HASH.js", ...
    std::span<const std::uint8_t> comprimat;
    std::size_t marime_inflata;
};

struct TabelaActive {
    std::span<const Activ> intrari;  // sorted by key
    const Activ* gaseste(std::string_view cheie) const;
};

// The table fixed by this build of the page (generated source).
const TabelaActive& tabela_active_incorporata();

// The entry answering a request path; the entry document when nothing else matches.
// Null only for a table without "/index.html".
const Activ* cauta_activ(const TabelaActive& tabela, std::string_view cale);

// "text/html", "text/javascript", "text/css", ... by the key's extension.
std::string_view tip_continut(std::string_view cheie);

std::expected<std::string, std::string> inflateaza(const Activ& activ);

// Decodes %XX escapes; a malformed escape is kept as written.
std::string decodeaza_procente(std::string_view text);

}  // namespace meruva
