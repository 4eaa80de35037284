// A thin RAII layer over the SQLite C API: an owned connection, an owned prepared statement and
// the layer's text for an error SQLite returned. A connection, and every statement prepared on it,
// is used by one thread at a time; different connections may be used on different threads at once.
// A connection checks what each statement may do as SQLite compiles it (see Acces).
#pragma once

#include <sqlite3.h>

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace meruva {

// "error returned from database: (code: N) MESSAGE", N the extended result code.
std::string text_eroare_sqlite(sqlite3* db);
// The same for a result code met without a connection to ask.
std::string text_eroare_sqlite(int cod);

// True when `sql` holds nothing but blanks, comments and semicolons: no statement to run.
bool fara_instructiuni(std::string_view sql);

class CacheInstructiuni;
struct Autorizare;

// What the statements compiled on a connection may do. The host's own texts (its set-up, the
// migrations, the layer's transactions) may do anything. The page's may not change what the
// connection is for the calls after them: no PRAGMA that sets a value, no ATTACH or DETACH, nothing
// created in the temp schema. Nor may they call the functions that reach outside the database
// (fts3_tokenizer, load_extension). Inside a step of several statements, which runs as one
// transaction, they may not begin, end or roll back a transaction or a savepoint either.
enum class Acces {
    Gazda,      // the host's own texts; a connection's access between calls
    Pagina,     // a page's call
    PasPagina,  // a page's step of several statements, inside its transaction
};

class Instructiune {
  public:
    // Prepares the first statement of `sql`; `rest`, when given, receives the text after it.
    // Text holding only blanks and comments gives an empty statement, which yields nothing.
    // A text holding a NUL byte is refused: SQLite stops reading there, and the text after it
    // would never be used up.
    static std::expected<Instructiune, std::string> pregateste(sqlite3* db, std::string_view sql,
                                                               std::string_view* rest = nullptr);

    // The empty statement.
    Instructiune() = default;
    Instructiune(Instructiune&& alta) noexcept;
    Instructiune& operator=(Instructiune&& alta) noexcept;
    // Finalized, or, when it came from a connection's cache, reset with its bindings cleared
    // and kept there for the next run of the same text.
    ~Instructiune();

    sqlite3_stmt* get() const { return st_; }
    bool goala() const { return st_ == nullptr; }

  private:
    friend class Conexiune;
    Instructiune(sqlite3_stmt* st, CacheInstructiuni* cache, std::string cheie)
        : st_(st), cache_(cache), cheie_(std::move(cheie)) {}
    void elibereaza() noexcept;

    sqlite3_stmt* st_ = nullptr;
    CacheInstructiuni* cache_ = nullptr;
    std::string cheie_;
};

class Conexiune {
  public:
    // Opens the file with foreign keys enforced, a 5 s busy time-out, SQLite's defensive setting
    // on and the fts3 tokenizer's address closed to SQL. Creates a missing file only when
    // `creeaza`.
    static std::expected<Conexiune, std::string> deschide(const std::filesystem::path& fisier,
                                                          bool creeaza);

    Conexiune(Conexiune&& alta) noexcept;
    Conexiune& operator=(Conexiune&& alta) noexcept;
    ~Conexiune();

    sqlite3* get() const { return db_; }

    // Runs every statement of `sql`, one after another, each to its end; rows are dropped.
    // Runs with the host's access, whatever the connection's is.
    std::expected<void, std::string> executa_tot(std::string_view sql);

    // The access of the statements compiled from now on (SQLite compiles a statement again when
    // the schema changes, also while it runs); forgets the last refusal.
    void acces(Acces a);

    // The text of the last failure on the connection: the refusal, when the access refused a
    // statement, else SQLite's error.
    std::string eroare() const;

    // The first statement of `sql`, as Instructiune::pregateste, with the failure as eroare().
    std::expected<Instructiune, std::string> pregateste(std::string_view sql,
                                                        std::string_view& rest);

    // The first statement of `sql`, prepared once per connection for the texts it runs most
    // often; `rest` receives the text after it. Only a text of one statement is kept, and only
    // the page's calls use it: a kept statement is not compiled again for another access.
    // The statement must end before the connection.
    std::expected<Instructiune, std::string> pregatita(std::string_view sql,
                                                       std::string_view& rest);

  private:
    explicit Conexiune(sqlite3* db);
    void inchide() noexcept;

    sqlite3* db_ = nullptr;
    std::unique_ptr<CacheInstructiuni> cache_;
    std::unique_ptr<Autorizare> autorizare_;  // SQLite keeps its address
};

}  // namespace meruva
