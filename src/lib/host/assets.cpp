/*
 * Serves the page's embedded files: a request path is percent-decoded and matched against a
 * key-sorted table by binary search, falling back to the entry document. The matched entry's
 * Brotli bytes are inflated into a buffer of the size recorded for it, and the media type comes
 * from the key's extension alone.
 */
#include "host/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace meruva {

const Activ* TabelaActive::gaseste(std::string_view cheie) const {
    // This is a binary search, so intrari must stay sorted by key in byte order; in an unsorted
    // table, keys that are present can be missed.
    auto it = std::lower_bound(intrari.begin(), intrari.end(), cheie,
                               [](const Activ& a, std::string_view k) { return a.cheie < k; });
    return it != intrari.end() && it->cheie == cheie ? &*it : nullptr;
}

namespace {
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string decodeaza_procente(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the percent sign: "a%20b" gives "a b", while "%zz"
        // or a trailing "%4" is copied as written.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

const Activ* cauta_activ(const TabelaActive& tabela, std::string_view cale) {
    // The trailing slash is dropped before decoding and the leading one after, so "/docs/" is
    // tried as "/docs", "/docs.html", then "/docs/index.html", and "/" ends up as "/index.html".
    if (cale.ends_with('/')) cale.remove_suffix(1);
    std::string nume = decodeaza_procente(cale);
    if (nume.starts_with('/')) nume.erase(0, 1);
    if (nume.empty()) nume = "index.html";
    std::string cheie = "/" + nume;
    for (const std::string& c : {cheie, cheie + ".html", cheie + "/index.html"}) {
        if (const Activ* a = tabela.gaseste(c)) return a;
    }
    return tabela.gaseste("/index.html");
}

std::string_view tip_continut(std::string_view cheie) {
    struct Tip {
        std::string_view ext, tip;
    };
    static constexpr Tip tipuri[] = {
        {".html", "text/html"}, {".js", "text/javascript"},           {".mjs", "text/javascript"},
        {".css", "text/css"},   {".json", "application/json"},        {".svg", "image/svg+xml"},
        {".png", "image/png"},  {".ico", "image/vnd.microsoft.icon"}, {".woff2", "font/woff2"},
        {".txt", "text/plain"},
    };
    for (const Tip& t : tipuri) {
        if (cheie.ends_with(t.ext)) return t.tip;
    }
    return "application/octet-stream";
}

std::expected<std::string, std::string> inflateaza(const Activ& activ) {
    // The buffer is sized to the recorded inflated size, so output that would not fit fails the
    // decode and a shorter result fails the size check; either way the entry is reported as
    // corrupt.
    std::string out(activ.marime_inflata, '\0');
    std::size_t marime = out.size();
    auto rez = BrotliDecoderDecompress(activ.comprimat.size(), activ.comprimat.data(), &marime,
                                       reinterpret_cast<std::uint8_t*>(out.data()));
    if (rez != BROTLI_DECODER_RESULT_SUCCESS || marime != activ.marime_inflata) {
        return std::unexpected("embedded asset " + std::string(activ.cheie) + " is corrupt");
    }
    return out;
}

}  // namespace meruva
