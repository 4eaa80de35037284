#include "sql/query.hpp"

#include <cstdint>
#include <optional>

#include "sql/binding.hpp"
#include "sql/rows.hpp"

namespace meruva {

namespace json = boost::json;

namespace {

// The statements of one text, one after another, each prepared only once the one before it has
// run, so that a statement may use what an earlier one created.
class Instructiuni {
  public:
    // `din_cache`: the first statement may come from the connection's cache.
    Instructiuni(Conexiune& c, std::string_view query, const json::array& valori, bool din_cache)
        : c_(c), rest_(query), valori_(valori), prima_(din_cache) {}

    // The next statement that holds something, bound; an empty one when the text is used up.
    std::expected<Instructiune, std::string> urmatoarea() {
        for (;;) {
            if (fara_instructiuni(rest_)) return Instructiune();
            auto st = prima_ ? c_.pregatita(rest_, rest_) : c_.pregateste(rest_, rest_);
            prima_ = false;
            if (!st) return std::unexpected(st.error());
            if (st->goala()) continue;
            if (auto r = leaga_valori(st->get(), valori_, urmatorul_simplu_); !r) {
                return std::unexpected(r.error());
            }
            return st;
        }
    }

    // Whether the text holds a statement after those already taken.
    bool mai_are() const { return !fara_instructiuni(rest_); }

  private:
    Conexiune& c_;
    std::string_view rest_;
    const json::array& valori_;
    std::size_t urmatorul_simplu_ = 0;
    bool prima_;
};

// The page's statements are compiled with the page's access; the connection goes back to the
// host's with the call.
class AccesPagina {
  public:
    AccesPagina(Conexiune& c, Acces a) : c_(c) { c_.acces(a); }
    AccesPagina(const AccesPagina&) = delete;
    AccesPagina& operator=(const AccesPagina&) = delete;
    ~AccesPagina() { c_.acces(Acces::Gazda); }

  private:
    Conexiune& c_;
};

// Runs the statement to its end and answers the rows it changed: 0 for one that changed none,
// whatever the connection's count still holds from an earlier statement.
std::expected<std::int64_t, std::string> ruleaza(Conexiune& c, Instructiune st) {
    const std::int64_t inainte = sqlite3_total_changes64(c.get());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return std::unexpected(c.eroare());
    if (sqlite3_total_changes64(c.get()) == inainte) return 0;
    return sqlite3_changes64(c.get());
}

// Every statement of the text, then the commit; the caller rolls back on failure.
std::expected<std::int64_t, std::string> ruleaza_pasul(Conexiune& c, Instructiuni& text) {
    std::int64_t total = 0;
    for (;;) {
        auto st = text.urmatoarea();
        if (!st) return std::unexpected(st.error());
        if (st->goala()) break;
        auto n = ruleaza(c, std::move(*st));
        if (!n) return n;
        total += *n;
    }
    if (auto r = c.executa_tot("COMMIT"); !r) return std::unexpected(r.error());
    return total;
}

json::array numarate(Conexiune& c, std::int64_t randuri) {
    return json::array{randuri, static_cast<std::int64_t>(sqlite3_last_insert_rowid(c.get()))};
}

}  // namespace

std::expected<json::array, std::string> ruleaza_execute(Conexiune& c, std::string_view query,
                                                        const json::array& valori) {
    AccesPagina acces(c, Acces::Pagina);
    {
        Instructiuni text(c, query, valori, true);
        auto prima = text.urmatoarea();
        if (!prima) return std::unexpected(prima.error());
        if (prima->goala()) return numarate(c, 0);
        if (!text.mai_are()) {
            auto n = ruleaza(c, std::move(*prima));
            if (!n) return std::unexpected(n.error());
            return numarate(c, *n);
        }
    }
    // Several statements are one step: all of them or none. Each is compiled inside it, with an
    // access that lets none of them end or leave it. The write lock is taken first, so that no
    // other writer can come between the statements' reads and their writes.
    c.acces(Acces::PasPagina);
    if (auto r = c.executa_tot("BEGIN IMMEDIATE"); !r) return std::unexpected(r.error());
    Instructiuni pas(c, query, valori, false);
    auto n = ruleaza_pasul(c, pas);
    if (!n) {
        if (!sqlite3_get_autocommit(c.get())) (void)c.executa_tot("ROLLBACK");
        return std::unexpected(n.error());
    }
    return numarate(c, *n);
}

std::expected<json::array, std::string> ruleaza_select(Conexiune& c, std::string_view query,
                                                       const json::array& valori) {
    AccesPagina acces(c, Acces::Pagina);
    Instructiuni text(c, query, valori, true);
    auto st = text.urmatoarea();
    if (!st) return std::unexpected(st.error());
    json::array randuri;
    if (st->goala()) return randuri;
    // Rows answer one statement; the others would silently not run.
    if (text.mai_are()) {
        return std::unexpected(std::string("a select runs one statement; the query holds more"));
    }
    std::optional<FormaRand> forma;
    for (;;) {
        int rc = sqlite3_step(st->get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return std::unexpected(c.eroare());
        if (!forma) forma.emplace(st->get());
        randuri.emplace_back(forma->rand(st->get()));
    }
    return randuri;
}

}  // namespace meruva
