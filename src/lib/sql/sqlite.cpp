#include "sql/sqlite.hpp"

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

namespace {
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
    if (auto r = c.executa_tot("PRAGMA foreign_keys = ON"); !r) return std::unexpected(r.error());
    return c;
}

Conexiune::Conexiune(sqlite3* db) : db_(db), cache_(std::make_unique<CacheInstructiuni>()) {}

Conexiune::Conexiune(Conexiune&& alta) noexcept
    : db_(std::exchange(alta.db_, nullptr)), cache_(std::move(alta.cache_)) {}

Conexiune& Conexiune::operator=(Conexiune&& alta) noexcept {
    if (this != &alta) {
        inchide();
        db_ = std::exchange(alta.db_, nullptr);
        cache_ = std::move(alta.cache_);
    }
    return *this;
}

Conexiune::~Conexiune() { inchide(); }

void Conexiune::inchide() noexcept {
    cache_.reset();  // a statement left unfinalized would keep the file open
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::expected<Instructiune, std::string> Conexiune::pregatita(std::string_view sql,
                                                              std::string_view& rest) {
    if (sqlite3_stmt* st = cache_->ia(sql)) {
        rest = {};
        return Instructiune(st, cache_.get(), std::string(sql));
    }
    auto noua = Instructiune::pregateste(db_, sql, &rest);
    if (!noua || noua->goala() || !fara_instructiuni(rest)) return noua;
    rest = {};
    return Instructiune(std::exchange(noua->st_, nullptr), cache_.get(), std::string(sql));
}

std::expected<void, std::string> Conexiune::executa_tot(std::string_view sql) {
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
    sqlite3_stmt* st = nullptr;
    const char* urmator = sql.data() + sql.size();
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, &urmator) !=
        SQLITE_OK) {
        return std::unexpected(text_eroare_sqlite(db));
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
