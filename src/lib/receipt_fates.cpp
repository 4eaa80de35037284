#include "receipt_fates.hpp"

#include <algorithm>
#include <climits>

#include "migrations.hpp"

namespace meruva {

namespace {

// FULL: a mark is on the disk before the step it allows, so a power cut cannot undo it.
// WITHOUT ROWID: the name is the row, a few tens of bytes a sale.
constexpr std::string_view TABELA = R"(
CREATE TABLE IF NOT EXISTS bonuri_fiscale (
    nume TEXT NOT NULL PRIMARY KEY,
    soarta TEXT NOT NULL CHECK (soarta IN ('in curs', 'pus', 'refuzat')),
    folder TEXT,
    refuz TEXT
) WITHOUT ROWID
)";

// Forward only: a fate moves from none to any, and from "about to be placed" to a final one;
// nothing else changes a stored fate. The folder of a mark is kept once it is final. The same rule
// takes the marks of an earlier version.
#define INAINTE_DOAR                                                             \
    " ON CONFLICT (nume) DO UPDATE"                                              \
    " SET soarta = excluded.soarta, folder = coalesce(excluded.folder, folder)," \
    " refuz = excluded.refuz"                                                    \
    " WHERE soarta = 'in curs' AND excluded.soarta <> 'in curs'"

constexpr std::string_view MARCHEAZA =
    "INSERT INTO bonuri_fiscale (nume, soarta, folder, refuz) VALUES (?1, ?2, ?3, ?4)" INAINTE_DOAR;

constexpr std::string_view PREIA =
    "INSERT INTO main.bonuri_fiscale (nume, soarta, folder, refuz)"
    " SELECT nume, soarta, folder, refuz FROM vechi.bonuri"
    " WHERE soarta IN ('in curs', 'pus', 'refuzat')" INAINTE_DOAR;

#undef INAINTE_DOAR

constexpr std::string_view IN_CURS = "in curs";
constexpr std::string_view PUS = "pus";
constexpr std::string_view REFUZAT = "refuzat";

int leaga(sqlite3_stmt* st, int i, std::optional<std::string_view> text) {
    if (!text) return sqlite3_bind_null(st, i);
    // A name holding a NUL is kept whole: the length is given, not looked for.
    if (text->size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    return sqlite3_bind_text(st, i, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
}

std::string coloana(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
             : std::string();
}

// Runs one statement of `sql` with its texts bound in order, to its end; answers whether it
// yielded a row.
std::expected<bool, std::string> ruleaza(Conexiune& c, std::string_view sql,
                                         std::initializer_list<std::optional<std::string_view>> v) {
    auto st = Instructiune::pregateste(c.get(), sql);
    if (!st) return std::unexpected(st.error());
    int i = 0;
    for (const auto& text : v) {
        if (int rc = leaga(st->get(), ++i, text); rc != SQLITE_OK) {
            return std::unexpected(text_eroare_sqlite(rc));
        }
    }
    bool rand = false;
    int rc;
    while ((rc = sqlite3_step(st->get())) == SQLITE_ROW) rand = true;
    if (rc != SQLITE_DONE) return std::unexpected(c.eroare());
    return rand;
}

}  // namespace

std::expected<EvidentaBonuri, EsecEvidenta> EvidentaBonuri::deschide(const FolderBaza& folder_date,
                                                                     Termen termen) {
    auto folder = folder_creat(folder_date);
    if (!folder) return std::unexpected(EsecEvidenta{false, folder.error()});
    // The folder, not a file in it: it cannot be removed while it holds the database, while a
    // file beside the database could be, by anyone, under a holder that would then not be alone.
    auto blocare = BlocareFisier::ia(*folder, termen);
    if (!blocare) {
        return std::unexpected(EsecEvidenta{blocare.error().ocupata, blocare.error().eroare});
    }
    auto nume_baza = nume_fisier_url(URL_BAZA_DATE);
    if (!nume_baza) return std::unexpected(EsecEvidenta{false, nume_baza.error()});
    auto conexiune = Conexiune::deschide(*folder / std::string(*nume_baza), true);
    if (!conexiune) return std::unexpected(EsecEvidenta{false, conexiune.error()});
    EvidentaBonuri evidenta(std::move(*blocare), std::move(*conexiune), termen);
    if (auto r = evidenta.pregateste(*folder); !r) {
        return std::unexpected(EsecEvidenta{false, r.error()});
    }
    return evidenta;
}

void EvidentaBonuri::limiteaza_asteptarea() {
    const auto ramas = std::chrono::duration_cast<std::chrono::milliseconds>(
        termen_ - std::chrono::steady_clock::now());
    sqlite3_busy_timeout(conexiune_.get(),
                         static_cast<int>(std::clamp<long long>(ramas.count(), 1, INT_MAX)));
}

std::expected<void, std::string> EvidentaBonuri::pregateste(const std::filesystem::path& folder) {
    limiteaza_asteptarea();
    // The journal mode the SQL layer gives the file on its first load, so that a file made here
    // first is no different; one that cannot be switched now is switched by that load.
    (void)conexiune_.executa_tot("PRAGMA journal_mode = WAL");
    if (auto r = conexiune_.executa_tot("PRAGMA synchronous = FULL"); !r) return r;
    auto exista =
        ruleaza(conexiune_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                {TABELA_BONURI});
    if (!exista) return std::unexpected(exista.error());
    if (*exista) return {};

    // The table is made once, together with the marks of an earlier version, in one
    // transaction: until both are here a name marked there might be placed again, so a store
    // that cannot be read leaves every fate unknown. Once made, that store is never read again,
    // whatever comes back under its name.
    const auto vechi = folder / std::string(FISIER_EVIDENTA_VECHE);
    std::error_code ec;
    const bool are_vechi = std::filesystem::exists(vechi, ec);
    if (are_vechi) {
        auto r = ruleaza(conexiune_, "ATTACH DATABASE ?1 AS vechi", {vechi.string()});
        if (!r) return std::unexpected(r.error());
    }
    auto facut = [&]() -> std::expected<void, std::string> {
        if (auto r = conexiune_.executa_tot("BEGIN IMMEDIATE"); !r) return r;
        auto in_tranzactie = [&]() -> std::expected<void, std::string> {
            if (auto r = conexiune_.executa_tot(TABELA); !r) return r;
            if (!are_vechi) return {};
            auto cu_marci = ruleaza(
                conexiune_,
                "SELECT 1 FROM vechi.sqlite_master WHERE type = 'table' AND name = 'bonuri'", {});
            if (!cu_marci) return std::unexpected(cu_marci.error());
            // Emptied, or made and never written: nothing to carry.
            if (!*cu_marci) return {};
            if (auto r = ruleaza(conexiune_, PREIA, {}); !r) return std::unexpected(r.error());
            return {};
        }();
        if (!in_tranzactie) {
            (void)conexiune_.executa_tot("ROLLBACK");
            return in_tranzactie;
        }
        return conexiune_.executa_tot("COMMIT");
    }();
    if (are_vechi) (void)conexiune_.executa_tot("DETACH DATABASE vechi");
    if (!facut) return facut;
    // Put aside, so that no one takes it for the record.
    if (are_vechi)
        std::filesystem::rename(vechi, folder / std::string(FISIER_EVIDENTA_PRELUATA), ec);
    return {};
}

std::expected<SoartaBon, std::string> EvidentaBonuri::soarta(std::string_view nume) {
    limiteaza_asteptarea();
    auto st = Instructiune::pregateste(
        conexiune_.get(), "SELECT soarta, folder, refuz FROM bonuri_fiscale WHERE nume = ?");
    if (!st) return std::unexpected(st.error());
    if (int rc = leaga(st->get(), 1, nume); rc != SQLITE_OK) {
        return std::unexpected(text_eroare_sqlite(rc));
    }
    const int rc = sqlite3_step(st->get());
    if (rc == SQLITE_DONE) return SoartaBon{};
    if (rc != SQLITE_ROW) return std::unexpected(conexiune_.eroare());
    const std::string soarta = coloana(st->get(), 0);
    SoartaBon s;
    s.soarta = soarta == IN_CURS ? Soarta::InCurs : soarta == PUS ? Soarta::Pus : Soarta::Refuzat;
    s.folder = coloana(st->get(), 1);
    s.refuz = coloana(st->get(), 2);
    return s;
}

std::expected<SoartaBon, std::string> EvidentaBonuri::marcheaza_in_curs(std::string_view nume,
                                                                        std::string_view folder) {
    return marcheaza(nume, IN_CURS, folder, std::nullopt);
}

std::expected<SoartaBon, std::string> EvidentaBonuri::marcheaza_pus(std::string_view nume) {
    return marcheaza(nume, PUS, std::nullopt, std::nullopt);
}

std::expected<SoartaBon, std::string> EvidentaBonuri::marcheaza_refuzat(std::string_view nume,
                                                                        std::string_view refuz) {
    return marcheaza(nume, REFUZAT, std::nullopt, refuz);
}

std::expected<SoartaBon, std::string> EvidentaBonuri::marcheaza(
    std::string_view nume, std::string_view soarta, std::optional<std::string_view> folder,
    std::optional<std::string_view> refuz) {
    limiteaza_asteptarea();
    if (auto r = ruleaza(conexiune_, MARCHEAZA, {nume, soarta, folder, refuz}); !r) {
        return std::unexpected(r.error());
    }
    // Read back: what the stored fate is decides, not what was asked for.
    return this->soarta(nume);
}

}  // namespace meruva
