#include "sql/query.hpp"

#include <cstdint>
#include <optional>

#include "sql/binding.hpp"
#include "sql/rows.hpp"

namespace meruva {

namespace json = boost::json;

namespace {

std::expected<Instructiune, std::string> pregateste_si_leaga(Conexiune& c, std::string_view query,
                                                             const json::array& valori) {
    auto st = c.pregatita(query);
    if (!st) return std::unexpected(st.error());
    if (!st->goala()) {
        if (auto r = leaga_valori(st->get(), valori); !r) return std::unexpected(r.error());
    }
    return st;
}

}  // namespace

std::expected<json::array, std::string> ruleaza_execute(Conexiune& c, std::string_view query,
                                                        const json::array& valori) {
    auto st = pregateste_si_leaga(c, query, valori);
    if (!st) return std::unexpected(st.error());
    if (!st->goala()) {
        int rc;
        while ((rc = sqlite3_step(st->get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) return std::unexpected(text_eroare_sqlite(c.get()));
    }
    return json::array{static_cast<std::int64_t>(sqlite3_changes64(c.get())),
                       static_cast<std::int64_t>(sqlite3_last_insert_rowid(c.get()))};
}

std::expected<json::array, std::string> ruleaza_select(Conexiune& c, std::string_view query,
                                                       const json::array& valori) {
    auto st = pregateste_si_leaga(c, query, valori);
    if (!st) return std::unexpected(st.error());
    json::array randuri;
    if (st->goala()) return randuri;
    std::optional<FormaRand> forma;
    for (;;) {
        int rc = sqlite3_step(st->get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return std::unexpected(text_eroare_sqlite(c.get()));
        if (!forma) forma.emplace(st->get());
        randuri.emplace_back(forma->rand(st->get()));
    }
    return randuri;
}

}  // namespace meruva
