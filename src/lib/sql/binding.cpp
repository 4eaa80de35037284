/*
 * Binds a JSON array to a prepared statement: leaga_valori walks its parameters in order,
 * pozitie_parametru maps each name to an index into the values, and leaga binds that element by
 * its JSON kind. The counter of plain "?" is owned by the caller, so several statements of one
 * text share it.
 */
#include "sql/binding.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "sql/sqlite.hpp"

namespace meruva {

namespace json = boost::json;

namespace {

constexpr std::size_t FARA_VALOARE = std::numeric_limits<std::size_t>::max();

constexpr std::string_view DATE_INVALIDE = "encountered unexpected or invalid data: ";

// Which element of the values a parameter takes (0-based; FARA_VALOARE for none), or the
// refusal of its form.
std::expected<std::size_t, std::string> pozitie_parametru(const char* nume,
                                                          std::size_t& urmatorul_simplu) {
    // SQLite gives no name for a plain "?"; it takes the counter's element and advances the
    // counter.
    if (!nume) return urmatorul_simplu++;  // a plain "?"
    std::string_view n(nume);
    std::string_view cifre = n.substr(1);
    if (n[0] == '$' || n[0] == '?') {
        bool numeric = !cifre.empty() && std::all_of(cifre.begin(), cifre.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
        if (numeric) {
            std::size_t numar = 0;
            auto [sfarsit, ec] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), numar);
            // "$0", or a number too large for size_t, takes no value and so stops the binding.
            if (ec != std::errc() || numar == 0) return FARA_VALOARE;
            // "$1" and "?1" take element 0.
            return numar - 1;
        }
        // "$name" gets its own refusal; ":a" and "@a" fall through to the general one.
        if (n[0] == '$') {
            return std::unexpected(std::string(DATE_INVALIDE) +
                                   "parameters with non-integer names are not currently "
                                   "supported: " +
                                   std::string(cifre));
        }
    }
    return std::unexpected(std::string(DATE_INVALIDE) +
                           "unsupported SQL parameter format: " + std::string(n));
}

int leaga(sqlite3_stmt* st, int i, const json::value& v) {
    switch (v.kind()) {
        case json::kind::null:
            return sqlite3_bind_null(st, i);
        case json::kind::string: {
            const json::string& s = v.get_string();
            // SQLITE_STATIC binds the JSON string's bytes in place, without a copy.
            return sqlite3_bind_text64(st, i, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        case json::kind::int64:
            // Integers are bound as doubles too, the same REAL binding as any other number.
            return sqlite3_bind_double(st, i, static_cast<double>(v.get_int64()));
        case json::kind::uint64:
            return sqlite3_bind_double(st, i, static_cast<double>(v.get_uint64()));
        case json::kind::double_:
            return sqlite3_bind_double(st, i, v.get_double());
        case json::kind::bool_:
        case json::kind::array:
        case json::kind::object: {
            // true becomes the text "true"; SQLITE_TRANSIENT is needed because this local string
            // dies when leaga returns.
            std::string text = json::serialize(v);
            return sqlite3_bind_text64(st, i, text.data(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
    }
    return SQLITE_MISUSE;
}

}  // namespace

std::expected<void, std::string> leaga_valori(sqlite3_stmt* st, const json::array& valori,
                                              std::size_t& urmatorul_simplu) {
    const int numar = sqlite3_bind_parameter_count(st);
    bool oprit = false;
    for (int i = 1; i <= numar; ++i) {
        // Every parameter's form is checked, also after binding has stopped.
        auto pozitie = pozitie_parametru(sqlite3_bind_parameter_name(st, i), urmatorul_simplu);
        if (!pozitie) return std::unexpected(pozitie.error());
        if (oprit) continue;
        // With values [a] and "?1, ?2, ?1", ?1 is bound, ?2 stops the binding, and the third ?1
        // stays unbound although its value exists.
        if (*pozitie >= valori.size()) {
            oprit = true;
            continue;
        }
        if (leaga(st, i, valori[*pozitie]) != SQLITE_OK) {
            return std::unexpected(text_eroare_sqlite(sqlite3_db_handle(st)));
        }
    }
    return {};
}

}  // namespace meruva
