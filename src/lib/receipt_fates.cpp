#include "receipt_fates.hpp"

#include <climits>

namespace meruva {

namespace {

// FULL: a mark is on the disk before the step it allows, so a power cut cannot undo it.
// WITHOUT ROWID: the name is the row, a few tens of bytes a sale.
constexpr std::string_view SCHEMA = R"(
PRAGMA synchronous = FULL;
CREATE TABLE IF NOT EXISTS bonuri (
    nume TEXT NOT NULL PRIMARY KEY,
    soarta TEXT NOT NULL CHECK (soarta IN ('in curs', 'pus', 'refuzat')),
    folder TEXT,
    refuz TEXT
) WITHOUT ROWID;
)";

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

}  // namespace

std::expected<EvidentaBonuri, std::string> EvidentaBonuri::deschide(const FolderBaza& folder_date) {
    auto folder = folder_creat(folder_date);
    if (!folder) return std::unexpected(folder.error());
    auto blocare = BlocareFisier::ia(*folder / FISIER_BLOCARE_BONURI);
    if (!blocare) return std::unexpected(blocare.error());
    auto conexiune = Conexiune::deschide(*folder / FISIER_EVIDENTA_BONURI, true);
    if (!conexiune) return std::unexpected(conexiune.error());
    if (auto r = conexiune->executa_tot(SCHEMA); !r) return std::unexpected(r.error());
    return EvidentaBonuri(std::move(*blocare), std::move(*conexiune));
}

std::expected<SoartaBon, std::string> EvidentaBonuri::soarta(std::string_view nume) {
    auto st = Instructiune::pregateste(conexiune_.get(),
                                       "SELECT soarta, folder, refuz FROM bonuri WHERE nume = ?");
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

std::expected<void, std::string> EvidentaBonuri::marcheaza_in_curs(std::string_view nume,
                                                                   std::string_view folder) {
    return marcheaza(nume, IN_CURS, folder, std::nullopt);
}

std::expected<void, std::string> EvidentaBonuri::marcheaza_pus(std::string_view nume) {
    return marcheaza(nume, PUS, std::nullopt, std::nullopt);
}

std::expected<void, std::string> EvidentaBonuri::marcheaza_refuzat(std::string_view nume,
                                                                   std::string_view refuz) {
    return marcheaza(nume, REFUZAT, std::nullopt, refuz);
}

std::expected<void, std::string> EvidentaBonuri::marcheaza(std::string_view nume,
                                                           std::string_view soarta,
                                                           std::optional<std::string_view> folder,
                                                           std::optional<std::string_view> refuz) {
    auto st = Instructiune::pregateste(
        conexiune_.get(),
        "INSERT OR REPLACE INTO bonuri (nume, soarta, folder, refuz) VALUES (?, ?, ?, ?)");
    if (!st) return std::unexpected(st.error());
    const std::optional<std::string_view> valori[] = {nume, soarta, folder, refuz};
    for (int i = 0; i < 4; ++i) {
        if (int rc = leaga(st->get(), i + 1, valori[i]); rc != SQLITE_OK) {
            return std::unexpected(text_eroare_sqlite(rc));
        }
    }
    if (sqlite3_step(st->get()) != SQLITE_DONE) return std::unexpected(conexiune_.eroare());
    return {};
}

}  // namespace meruva
