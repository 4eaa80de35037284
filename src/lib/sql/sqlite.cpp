#include "sql/sqlite.hpp"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>
#include <vector>

namespace meruva {

namespace {
constexpr int BUSY_TIMEOUT_MS = 5000;
}

// The statements a connection has prepared, most recently used last. The page runs a few dozen
// fixed texts, so a small list searched from its end finds them at once.
class CacheInstructiuni {
  public:
    static constexpr std::size_t CAPACITATE = 64;

    CacheInstructiuni() = default;
    CacheInstructiuni(const CacheInstructiuni&) = delete;
    CacheInstructiuni& operator=(const CacheInstructiuni&) = delete;
    ~CacheInstructiuni() {
        for (auto& [text, st] : intrari_) sqlite3_finalize(st);
    }

    // Taken out while in use, so that it is never handed out twice.
    sqlite3_stmt* ia(std::string_view sql) {
        for (auto it = intrari_.rbegin(); it != intrari_.rend(); ++it) {
            if (it->first == sql) {
                sqlite3_stmt* st = it->second;
                intrari_.erase(std::next(it).base());
                return st;
            }
        }
        return nullptr;
    }

    void pune(std::string sql, sqlite3_stmt* st) noexcept {
        // Bound texts point into the caller's values, which are about to go.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        try {
            intrari_.emplace_back(std::move(sql), st);
        } catch (...) {
            sqlite3_finalize(st);
            return;
        }
        if (intrari_.size() > CAPACITATE) {
            sqlite3_finalize(intrari_.front().second);
            intrari_.erase(intrari_.begin());
        }
    }

  private:
    std::vector<std::pair<std::string, sqlite3_stmt*>> intrari_;
};

struct Autorizare {
    Acces acces = Acces::Gazda;
    std::string refuz;  // why the last statement was refused
};

namespace {

// Pragmas whose argument only names what they read.
constexpr const char* PRAGMA_CITIRI[] = {
    "foreign_key_check", "foreign_key_list", "index_info", "index_list", "index_xinfo",
    "integrity_check",   "quick_check",      "table_info", "table_list", "table_xinfo",
};

// Names are compared as SQLite does, whatever their case.
template <std::size_t N>
bool printre(const char* nume, const char* const (&lista)[N]) {
    return std::any_of(std::begin(lista), std::end(lista), [&](const char* din_lista) {
        return sqlite3_stricmp(nume, din_lista) == 0;
    });
}

// A pragma given a value sets it, unless the value only names what it reads.
bool seteaza(const char* pragma, const char* valoare) {
    return valoare && !printre(pragma, PRAGMA_CITIRI);
}

bool e_temp(const char* baza) { return baza && std::string_view(baza) == "temp"; }

// Functions that reach outside the database: fts3_tokenizer takes a tokenizer's address from SQL
// (a bound value passes even with the connection's setting off) and gives one out;
// load_extension loads a library from disk.
constexpr const char* FUNCTII_REFUZATE[] = {"fts3_tokenizer", "load_extension"};

bool functie_refuzata(const char* nume) { return nume && printre(nume, FUNCTII_REFUZATE); }

constexpr std::string_view TEMPORARE =
    "a query cannot create temporary tables, indexes, views or triggers";

// Why the page may not do the action, or nothing when it may.
std::string_view motiv_refuz(Acces acces, int actiune, const char* a1, const char* a2,
                             const char* baza) {
    switch (actiune) {
        case SQLITE_PRAGMA:
            if (seteaza(a1 ? a1 : "", a2)) return "a query cannot set PRAGMA ";
            return {};
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return "a query cannot attach or detach a database";
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
            return TEMPORARE;
        // However it is spelled, an object is created by writing its row into its own schema's
        // table, and that write names the schema; the CREATE actions may name another one (a
        // trigger's names its table's). The page has nothing else to write in temp.
        case SQLITE_INSERT:
            if (e_temp(baza)) return TEMPORARE;
            return {};
        case SQLITE_FUNCTION:
            if (functie_refuzata(a2)) return "a query cannot call the function ";
            return {};
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            if (acces == Acces::PasPagina) {
                return "a query of several statements runs as one transaction: it cannot "
                       "begin, end or roll back a transaction or a savepoint";
            }
            return {};
        default:
            return {};
    }
}

int autorizeaza(void* date, int actiune, const char* a1, const char* a2, const char* baza,
                const char* /*trigger*/) {
    auto& a = *static_cast<Autorizare*>(date);
    if (a.acces == Acces::Gazda) return SQLITE_OK;
    std::string_view motiv = motiv_refuz(a.acces, actiune, a1, a2, baza);
    if (motiv.empty()) return SQLITE_OK;
    try {
        a.refuz = motiv;
        if (actiune == SQLITE_PRAGMA && a1) a.refuz += a1;
        if (actiune == SQLITE_FUNCTION && a2) a.refuz += a2;
    } catch (...) {
        // Refused all the same, with SQLite's own text.
    }
    return SQLITE_DENY;
}

std::string text_eroare(int cod, const char* mesaj) {
    std::string t = "error returned from database: (code: ";
    t += std::to_string(cod);
    t += ") ";
    t += mesaj;
    return t;
}
}  // namespace

std::string text_eroare_sqlite(sqlite3* db) {
    return text_eroare(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

std::string text_eroare_sqlite(int cod) { return text_eroare(cod, sqlite3_errstr(cod)); }

bool fara_instructiuni(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ';') {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            std::size_t sfarsit = sql.find('\n', i);
            i = sfarsit == std::string_view::npos ? sql.size() : sfarsit + 1;
        } else if (sql.substr(i, 2) == "/*") {
            std::size_t sfarsit = sql.find("*/", i + 2);
            i = sfarsit == std::string_view::npos ? sql.size() : sfarsit + 2;
        } else {
            return false;
        }
    }
    return true;
}

std::expected<Conexiune, std::string> Conexiune::deschide(const std::filesystem::path& fisier,
                                                          bool creeaza) {
    // NOMUTEX: the pool already hands a connection to one thread at a time.
    int flaguri = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (creeaza) flaguri |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fisier.c_str(), &db, flaguri, nullptr);
    Conexiune c(db);
    if (rc != SQLITE_OK) {
        return std::unexpected(db ? text_eroare_sqlite(db) : text_eroare_sqlite(rc));
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // No tokenizer address taken from SQL, and no SQL that corrupts the file on purpose (writes
    // to the schema or to a virtual table's own tables); nothing the page or the host runs needs
    // either.
    const struct {
        int setare, valoare;
    } setari[] = {{SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0}, {SQLITE_DBCONFIG_DEFENSIVE, 1}};
    for (const auto& s : setari) {
        int rc_setare = sqlite3_db_config(db, s.setare, s.valoare, static_cast<int*>(nullptr));
        if (rc_setare != SQLITE_OK) return std::unexpected(text_eroare_sqlite(rc_setare));
    }
    sqlite3_set_authorizer(db, autorizeaza, c.autorizare_.get());
    if (auto r = c.executa_tot("PRAGMA foreign_keys = ON"); !r) return std::unexpected(r.error());
    return c;
}

Conexiune::Conexiune(sqlite3* db)
    : db_(db),
      cache_(std::make_unique<CacheInstructiuni>()),
      autorizare_(std::make_unique<Autorizare>()) {}

Conexiune::Conexiune(Conexiune&& alta) noexcept
    : db_(std::exchange(alta.db_, nullptr)),
      cache_(std::move(alta.cache_)),
      autorizare_(std::move(alta.autorizare_)) {}

Conexiune& Conexiune::operator=(Conexiune&& alta) noexcept {
    if (this != &alta) {
        inchide();
        db_ = std::exchange(alta.db_, nullptr);
        cache_ = std::move(alta.cache_);
        autorizare_ = std::move(alta.autorizare_);
    }
    return *this;
}

Conexiune::~Conexiune() { inchide(); }

void Conexiune::inchide() noexcept {
    cache_.reset();  // a statement left unfinalized would keep the file open
    sqlite3_close_v2(db_);
    db_ = nullptr;
    autorizare_.reset();
}

void Conexiune::acces(Acces a) {
    autorizare_->acces = a;
    autorizare_->refuz.clear();
}

std::string Conexiune::eroare() const {
    if (!autorizare_->refuz.empty()) return autorizare_->refuz;
    return text_eroare_sqlite(db_);
}

std::expected<Instructiune, std::string> Conexiune::pregateste(std::string_view sql,
                                                               std::string_view& rest) {
    auto st = Instructiune::pregateste(db_, sql, &rest);
    if (!st && !autorizare_->refuz.empty()) return std::unexpected(autorizare_->refuz);
    return st;
}

std::expected<Instructiune, std::string> Conexiune::pregatita(std::string_view sql,
                                                              std::string_view& rest) {
    if (sqlite3_stmt* st = cache_->ia(sql)) {
        rest = {};
        return Instructiune(st, cache_.get(), std::string(sql));
    }
    auto noua = pregateste(sql, rest);
    if (!noua || noua->goala() || !fara_instructiuni(rest)) return noua;
    rest = {};
    return Instructiune(std::exchange(noua->st_, nullptr), cache_.get(), std::string(sql));
}

std::expected<void, std::string> Conexiune::executa_tot(std::string_view sql) {
    const Acces al_apelului = autorizare_->acces;
    autorizare_->acces = Acces::Gazda;
    struct Inapoi {
        Autorizare& a;
        Acces acces;
        ~Inapoi() { a.acces = acces; }
    } inapoi{*autorizare_, al_apelului};
    while (!sql.empty()) {
        auto st = Instructiune::pregateste(db_, sql, &sql);
        if (!st) return std::unexpected(st.error());
        if (st->goala()) continue;
        int rc;
        while ((rc = sqlite3_step(st->get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) return std::unexpected(text_eroare_sqlite(db_));
    }
    return {};
}

std::expected<Instructiune, std::string> Instructiune::pregateste(sqlite3* db, std::string_view sql,
                                                                  std::string_view* rest) {
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::unexpected(text_eroare_sqlite(SQLITE_TOOBIG));
    }
    if (sql.find('\0') != std::string_view::npos) {
        return std::unexpected(std::string("a query cannot hold a NUL byte"));
    }
    sqlite3_stmt* st = nullptr;
    const char* urmator = sql.data() + sql.size();
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, &urmator) !=
        SQLITE_OK) {
        return std::unexpected(text_eroare_sqlite(db));
    }
    // Every loop over a text's statements moves on by the text each one used up.
    if (!st && urmator == sql.data() && !sql.empty()) {
        return std::unexpected(std::string("SQLite stopped reading the query before its end"));
    }
    if (rest) *rest = sql.substr(static_cast<std::size_t>(urmator - sql.data()));
    return Instructiune(st, nullptr, {});
}

Instructiune::Instructiune(Instructiune&& alta) noexcept
    : st_(std::exchange(alta.st_, nullptr)),
      cache_(std::exchange(alta.cache_, nullptr)),
      cheie_(std::move(alta.cheie_)) {}

Instructiune& Instructiune::operator=(Instructiune&& alta) noexcept {
    if (this != &alta) {
        elibereaza();
        st_ = std::exchange(alta.st_, nullptr);
        cache_ = std::exchange(alta.cache_, nullptr);
        cheie_ = std::move(alta.cheie_);
    }
    return *this;
}

Instructiune::~Instructiune() { elibereaza(); }

void Instructiune::elibereaza() noexcept {
    if (st_ && cache_) {
        cache_->pune(std::move(cheie_), st_);
    } else {
        sqlite3_finalize(st_);
    }
    st_ = nullptr;
}

}  // namespace meruva
