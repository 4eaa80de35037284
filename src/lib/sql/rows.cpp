/*
 * Turns SQLite result rows into JSON. FormaRand reads the column names once per statement and maps
 * each distinct name to a column. rand then builds one object per row through valoare_coloana,
 * which maps integers, finite floats, text, blobs (as arrays of byte values) and NULL. Text that
 * is not well-formed UTF-8 is rebuilt by utf8_reparat, which uses secventa to replace each maximal
 * ill-formed prefix with one U+FFFD.
 */
#include "sql/rows.hpp"

#include <cmath>
#include <cstdint>

namespace meruva {

namespace json = boost::json;

namespace {

// The length of the well-formed UTF-8 sequence that starts the bytes; or, when they start none,
// minus the length of their longest start that could still begin one (at least 1): the bytes that
// one U+FFFD stands for.
int secventa(const unsigned char* p, const unsigned char* sfarsit) {
    const unsigned char c = *p;
    if (c < 0x80) return 1;
    int lungime;
    unsigned char minim = 0x80, maxim = 0xBF;  // of the second byte
    // C0, C1, F5 to FF and lone continuation bytes 80 to BF fall to the else branch and count as
    // one bad byte.
    if (c >= 0xC2 && c <= 0xDF) {
        lungime = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        lungime = 3;
        if (c == 0xE0) minim = 0xA0;  // overlong
        if (c == 0xED) maxim = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        lungime = 4;
        if (c == 0xF0) minim = 0x90;  // overlong
        if (c == 0xF4) maxim = 0x8F;  // past U+10FFFF
    } else {
        return -1;
    }
    // Only the second byte has a narrowed range; later ones take 80 to BF. For E2 82 41 the loop
    // fails at i=2 and returns -2, so E2 82 becomes one U+FFFD and 41 is read next. A sequence cut
    // short by the end fails the same way.
    for (int i = 1; i < lungime; ++i) {
        if (sfarsit - p <= i || p[i] < minim || p[i] > maxim) return -i;
        minim = 0x80, maxim = 0xBF;
    }
    return lungime;
}

}  // namespace

bool utf8_valid(std::string_view octeti) {
    const auto* p = reinterpret_cast<const unsigned char*>(octeti.data());
    const auto* sfarsit = p + octeti.size();
    while (p < sfarsit) {
        int n = secventa(p, sfarsit);
        if (n < 0) return false;
        p += n;
    }
    return true;
}

std::string utf8_reparat(std::string_view octeti) {
    const auto* inceput = reinterpret_cast<const unsigned char*>(octeti.data());
    const auto* p = inceput;
    const auto* sfarsit = p + octeti.size();
    std::string text;
    // A few bytes of slack, since each replacement writes 3 bytes where it may consume only 1.
    text.reserve(octeti.size() + 8);
    while (p < sfarsit) {
        int n = secventa(p, sfarsit);
        if (n > 0) {
            text.append(octeti.substr(static_cast<std::size_t>(p - inceput), n));
            p += n;
        } else {
            // U+FFFD in UTF-8; subtracting the negative n moves past the bytes it stands for.
            text += "\xEF\xBF\xBD";
            p -= n;
        }
    }
    return text;
}

json::value valoare_coloana(sqlite3_stmt* st, int coloana, json::storage_ptr sp) {
    switch (sqlite3_column_type(st, coloana)) {
        case SQLITE_INTEGER:
            return json::value(static_cast<std::int64_t>(sqlite3_column_int64(st, coloana)),
                               std::move(sp));
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, coloana);
            // NaN and the infinities become null, since JSON has no form for them.
            if (!std::isfinite(d)) return json::value(nullptr, std::move(sp));
            return json::value(d, std::move(sp));
        }
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, coloana));
            // The length comes from sqlite3_column_bytes, so embedded NUL bytes are kept.
            std::string_view text(t ? t : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(st, coloana)));
            if (utf8_valid(text)) return json::value(json::string(text, std::move(sp)));
            return json::value(json::string(utf8_reparat(text), std::move(sp)));
        }
        case SQLITE_BLOB: {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, coloana));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, coloana));
            // A blob becomes an array of values from 0 to 255: bytes 01 FF give [1, 255].
            json::array octeti(std::move(sp));
            octeti.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                octeti.emplace_back(static_cast<std::int64_t>(b[i]));
            return json::value(std::move(octeti));
        }
        default:
            return json::value(nullptr, std::move(sp));
    }
}

FormaRand::FormaRand(sqlite3_stmt* st) {
    const int numar = sqlite3_column_count(st);
    chei_.reserve(static_cast<std::size_t>(numar));
    for (int i = 0; i < numar; ++i) {
        const char* nume = sqlite3_column_name(st, i);
        std::string_view cheie = nume ? nume : "";
        bool gasita = false;
        // A repeated name keeps its first position but takes the later column: SELECT 1 AS a, 2 AS
        // b, 3 AS a gives {a:3, b:2}.
        for (auto& [k, coloana] : chei_) {
            if (k == cheie) {
                coloana = i;
                gasita = true;
                break;
            }
        }
        if (!gasita) chei_.emplace_back(cheie, i);
    }
}

json::object FormaRand::rand(sqlite3_stmt* st, json::storage_ptr sp) const {
    json::object o(sp);
    o.reserve(chei_.size());
    // The object and every value in it use the same storage sp.
    for (const auto& [cheie, coloana] : chei_) o.emplace(cheie, valoare_coloana(st, coloana, sp));
    return o;
}

}  // namespace meruva
