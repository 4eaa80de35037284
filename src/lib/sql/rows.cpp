#include "sql/rows.hpp"

#include <cmath>
#include <cstdint>

namespace meruva {

namespace json = boost::json;

bool utf8_valid(std::string_view octeti) {
    const auto* p = reinterpret_cast<const unsigned char*>(octeti.data());
    const auto* sfarsit = p + octeti.size();
    while (p < sfarsit) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int urmatoare;
        std::uint32_t minim;
        std::uint32_t cod;
        if ((c & 0xE0) == 0xC0) {
            urmatoare = 1, minim = 0x80, cod = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            urmatoare = 2, minim = 0x800, cod = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            urmatoare = 3, minim = 0x10000, cod = c & 0x07;
        } else {
            return false;
        }
        if (sfarsit - p <= urmatoare) return false;
        for (int i = 1; i <= urmatoare; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cod = (cod << 6) | (p[i] & 0x3F);
        }
        if (cod < minim || cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF)) return false;
        p += urmatoare + 1;
    }
    return true;
}

json::value valoare_coloana(sqlite3_stmt* st, int coloana, json::storage_ptr sp) {
    switch (sqlite3_column_type(st, coloana)) {
        case SQLITE_INTEGER:
            return json::value(static_cast<std::int64_t>(sqlite3_column_int64(st, coloana)),
                               std::move(sp));
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, coloana);
            if (!std::isfinite(d)) return json::value(nullptr, std::move(sp));
            return json::value(d, std::move(sp));
        }
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, coloana));
            std::string_view text(t ? t : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(st, coloana)));
            if (!utf8_valid(text)) return json::value(nullptr, std::move(sp));
            return json::value(json::string(text, std::move(sp)));
        }
        case SQLITE_BLOB: {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, coloana));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, coloana));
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
    for (const auto& [cheie, coloana] : chei_) o.emplace(cheie, valoare_coloana(st, coloana, sp));
    return o;
}

}  // namespace meruva
