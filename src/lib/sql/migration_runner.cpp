/*
 * Brings one SQLite database up to date with a list of migrations and records each one in the
 * `_schema_migrations` table. aplica_migrari hashes every forward migration with SHA-384, then
 * citeste_aplicate creates the table if it is missing and rejects a database that has a failed row
 * or records a version the list lacks. It then walks the list in order: each unrecorded migration
 * goes through aplica, which runs its script and writes its row in one transaction and records the
 * duration after the commit, while a recorded one only has its stored checksum compared. All work
 * runs on the single connection passed in.
 */
#include "sql/migration_runner.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

namespace meruva {

namespace {

// Runs on every call. The row is written with success TRUE and execution_time -1, and scrie_durata
// replaces the -1 only after the commit.
constexpr std::string_view CREEAZA_TABELA = R"(CREATE TABLE IF NOT EXISTS _schema_migrations (
    version BIGINT PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    success BOOLEAN NOT NULL,
    checksum BLOB NOT NULL,
    execution_time BIGINT NOT NULL
))";
// Any row with success = false stops the run; only the lowest such version is named in the error.
constexpr std::string_view PRIMA_ESUATA =
    "SELECT version FROM _schema_migrations WHERE success = false ORDER BY version LIMIT 1";
constexpr std::string_view APLICATE =
    "SELECT version, checksum FROM _schema_migrations ORDER BY version";
constexpr std::string_view SCRIE_RAND =
    "INSERT INTO _schema_migrations (version, description, success, checksum, execution_time) "
    "VALUES (?1, ?2, TRUE, ?3, -1)";
constexpr std::string_view SCRIE_DURATA =
    "UPDATE _schema_migrations SET execution_time = ?1 WHERE version = ?2";

// A row read back from the table: its version and its stored checksum bytes.
struct Aplicata {
    std::int64_t versiune;
    std::string suma;
};

// Points into the caller's list, so the list must outlive it; the checksum is computed once per
// migration, before any database work.
struct Pregatita {
    const Migrare* migrare;
    std::array<unsigned char, 48> suma;
};

std::string eroare_generala(const std::string& text) {
    return "while executing migrations: " + text;
}

// Message prefix naming a version: 3 gives "migration 3".
std::string v(std::int64_t versiune) { return "migration " + std::to_string(versiune); }

std::expected<Instructiune, std::string> pregatita(Conexiune& c, std::string_view sql) {
    auto st = Instructiune::pregateste(c.get(), sql);
    if (!st) return std::unexpected(eroare_generala(st.error()));
    return st;
}

// Steps 1 to 4: the table, then the checks that come before anything is applied.
std::expected<std::vector<Aplicata>, std::string> citeste_aplicate(
    Conexiune& c, const std::vector<Pregatita>& lista) {
    if (auto r = c.executa_tot(CREEAZA_TABELA); !r)
        return std::unexpected(eroare_generala(r.error()));

    auto esuata = pregatita(c, PRIMA_ESUATA);
    if (!esuata) return std::unexpected(esuata.error());
    // One step is enough: a row means a failed migration exists, and SQLITE_DONE means there is
    // none.
    int rc = sqlite3_step(esuata->get());
    if (rc == SQLITE_ROW) {
        return std::unexpected(v(sqlite3_column_int64(esuata->get(), 0)) +
                               " is partially applied; fix and remove row from "
                               "`_schema_migrations` table");
    }
    if (rc != SQLITE_DONE) return std::unexpected(eroare_generala(text_eroare_sqlite(c.get())));

    auto toate = pregatita(c, APLICATE);
    if (!toate) return std::unexpected(toate.error());
    std::vector<Aplicata> aplicate;
    while ((rc = sqlite3_step(toate->get())) == SQLITE_ROW) {
        // A NULL or zero-length blob gives a null pointer and is kept as an empty string, which
        // never matches the 48 computed bytes.
        const auto* octeti = static_cast<const char*>(sqlite3_column_blob(toate->get(), 1));
        auto n = static_cast<std::size_t>(sqlite3_column_bytes(toate->get(), 1));
        aplicate.push_back({sqlite3_column_int64(toate->get(), 0),
                            octeti ? std::string(octeti, n) : std::string()});
    }
    if (rc != SQLITE_DONE) return std::unexpected(eroare_generala(text_eroare_sqlite(c.get())));

    // Each recorded version must appear among the forward migrations. This check covers every row
    // before any migration is applied.
    for (const Aplicata& a : aplicate) {
        bool cunoscuta = std::any_of(lista.begin(), lista.end(), [&](const Pregatita& p) {
            return p.migrare->versiune == a.versiune;
        });
        if (!cunoscuta) {
            return std::unexpected(v(a.versiune) +
                                   " was previously applied but is missing in the resolved "
                                   "migrations");
        }
    }
    return aplicate;
}

std::expected<void, std::string> scrie_rand(Conexiune& c, const Pregatita& p) {
    auto st = Instructiune::pregateste(c.get(), SCRIE_RAND);
    if (!st) return std::unexpected(st.error());
    const std::string& descriere = p.migrare->descriere;
    // SQLITE_STATIC is used because the description and checksum bound here belong to p and stay
    // in place while the statement steps.
    if (sqlite3_bind_int64(st->get(), 1, p.migrare->versiune) != SQLITE_OK ||
        sqlite3_bind_text64(st->get(), 2, descriere.data(), descriere.size(), SQLITE_STATIC,
                            SQLITE_UTF8) != SQLITE_OK ||
        sqlite3_bind_blob64(st->get(), 3, p.suma.data(), p.suma.size(), SQLITE_STATIC) !=
            SQLITE_OK ||
        sqlite3_step(st->get()) != SQLITE_DONE) {
        return std::unexpected(text_eroare_sqlite(c.get()));
    }
    return {};
}

// Runs outside the migration's transaction, after its commit.
std::expected<void, std::string> scrie_durata(Conexiune& c, std::int64_t versiune,
                                              std::int64_t nanosecunde) {
    auto st = Instructiune::pregateste(c.get(), SCRIE_DURATA);
    if (!st) return std::unexpected(st.error());
    if (sqlite3_bind_int64(st->get(), 1, nanosecunde) != SQLITE_OK ||
        sqlite3_bind_int64(st->get(), 2, versiune) != SQLITE_OK ||
        sqlite3_step(st->get()) != SQLITE_DONE) {
        return std::unexpected(text_eroare_sqlite(c.get()));
    }
    return {};
}

// Step 5.2: the script and its row in one transaction; the time once it is committed.
std::expected<void, std::string> aplica(Conexiune& c, const Pregatita& p) {
    // The timer starts before BEGIN, so the recorded time includes the begin and the commit.
    const auto inceput = std::chrono::steady_clock::now();
    if (auto r = c.executa_tot("BEGIN"); !r) return std::unexpected(eroare_generala(r.error()));
    // Rolls back, ignoring the rollback's own result, and passes on the error text it is given.
    auto renunta = [&](std::string text) {
        (void)c.executa_tot("ROLLBACK");
        return std::unexpected(std::move(text));
    };
    if (auto r = c.executa_tot(p.migrare->sql); !r) {
        return renunta("while executing " + v(p.migrare->versiune) + ": " + r.error());
    }
    if (auto r = scrie_rand(c, p); !r) return renunta(eroare_generala(r.error()));
    if (auto r = c.executa_tot("COMMIT"); !r) return renunta(eroare_generala(r.error()));
    // Stored in nanoseconds: a run of 2.5 ms records 2500000.
    const auto durata = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now() - inceput);
    // A failure here leaves the migration committed with execution_time -1, yet the caller still
    // gets an error.
    if (auto r = scrie_durata(c, p.migrare->versiune, durata.count()); !r) {
        return std::unexpected(eroare_generala(r.error()));
    }
    return {};
}

}  // namespace

std::array<unsigned char, 48> suma_control(std::string_view script) {
    std::array<unsigned char, 48> suma{};
    unsigned int lungime = 0;
    EVP_Digest(script.data(), script.size(), suma.data(), &lungime, EVP_sha384(), nullptr);
    return suma;
}

// Only migrations of type Inainte are considered; other types in the list are skipped.
std::expected<void, std::string> aplica_migrari(Conexiune& c, const std::vector<Migrare>& lista) {
    std::vector<Pregatita> inainte;
    for (const Migrare& m : lista) {
        if (m.tip == Migrare::Tip::Inainte) inainte.push_back({&m, suma_control(m.sql)});
    }
    auto aplicate = citeste_aplicate(c, inainte);
    if (!aplicate) return std::unexpected(aplicate.error());
    // List order decides the outcome. If a later migration's script has changed, the run stops
    // only after earlier unrecorded migrations have been applied and committed.
    for (const Pregatita& p : inainte) {
        auto a = std::find_if(aplicate->begin(), aplicate->end(),
                              [&](const Aplicata& x) { return x.versiune == p.migrare->versiune; });
        if (a == aplicate->end()) {
            // A failed migration ends the run at once; the ones committed before it stay applied.
            if (auto r = aplica(c, p); !r) return r;
            continue;
        }
        // Compares raw bytes: the stored blob against the 48 computed digest bytes.
        if (a->suma !=
            std::string_view(reinterpret_cast<const char*>(p.suma.data()), p.suma.size())) {
            return std::unexpected(v(p.migrare->versiune) +
                                   " was previously applied but has been modified");
        }
    }
    return {};
}

}  // namespace meruva
