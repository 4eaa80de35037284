// Each receipt name's fate, kept with the orders whose receipts it guards: a table of the host's
// own, TABELA_BONURI, in the database file itself, made when missing and never part of the
// migrations, so that nothing can be removed, emptied, restored or damaged apart from those
// orders. The receipt folder, which staff, shares and connectors change under us, holds none.
// Fates only move forward (none, about to be placed, then placed or never to be placed), each
// mark on the disk before it returns. An opened EvidentaBonuri holds the lock of the data folder
// for its whole life, so its holders, in this process or in another instance on the same data
// folder, take turns; no wait lasts past the deadline it was opened with. Marks of earlier
// versions, kept in FISIER_EVIDENTA_VECHE beside the database, are carried over on opening.
// Nothing is ever removed: a name takes a few tens of bytes. One thread at a time per object;
// errors are the store's own texts (SQLite's or the system's).
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_lock.hpp"
#include "sql/sqlite.hpp"
#include "sql/url.hpp"

namespace meruva {

inline constexpr std::string_view TABELA_BONURI = "bonuri_fiscale";
inline constexpr std::string_view FISIER_EVIDENTA_VECHE = "bonuri-fiscale.db";
// What FISIER_EVIDENTA_VECHE is renamed to once its marks are carried over.
inline constexpr std::string_view FISIER_EVIDENTA_PRELUATA = "bonuri-fiscale.db.preluat";

enum class Soarta {
    Niciuna,  // no write of the name has got as far as a mark
    InCurs,   // about to be placed: marked just before its prepared file was renamed into place
    Pus,      // placed
    Refuzat,  // never to be placed
};

struct SoartaBon {
    Soarta soarta = Soarta::Niciuna;
    std::string folder;  // InCurs: the folder it was being placed in
    std::string refuz;   // Refuzat: the final text it was refused with
};

struct EsecEvidenta {
    bool ocupata = false;  // another holder kept the lock until the deadline
    std::string eroare;    // otherwise: why the store could not be opened
};

class EvidentaBonuri {
  public:
    using Termen = std::chrono::steady_clock::time_point;

    // Creates the data folder when missing, takes its lock (waiting until `termen` at most),
    // opens the database file in it (creating it) with its table of fates, and carries over the
    // marks of an earlier version. The lock goes with the object.
    static std::expected<EvidentaBonuri, EsecEvidenta> deschide(const FolderBaza& folder_date,
                                                                Termen termen);

    std::expected<SoartaBon, std::string> soarta(std::string_view nume);

    // Each moves the name's fate forward, on the disk before it returns, and answers the fate
    // stored after it: the new one, or, when the name's fate could not move there (about to be
    // placed only from none; placed or never to be placed only from none or about to be placed),
    // the one that stands.
    std::expected<SoartaBon, std::string> marcheaza_in_curs(std::string_view nume,
                                                            std::string_view folder);
    std::expected<SoartaBon, std::string> marcheaza_pus(std::string_view nume);
    std::expected<SoartaBon, std::string> marcheaza_refuzat(std::string_view nume,
                                                            std::string_view refuz);

  private:
    EvidentaBonuri(BlocareFisier blocare, Conexiune conexiune, Termen termen)
        : blocare_(std::move(blocare)), conexiune_(std::move(conexiune)), termen_(termen) {}
    std::expected<SoartaBon, std::string> marcheaza(std::string_view nume, std::string_view soarta,
                                                    std::optional<std::string_view> folder,
                                                    std::optional<std::string_view> refuz);
    // The connection's settings, and the table when missing, made with the marks of an earlier
    // version in `folder`.
    std::expected<void, std::string> pregateste(const std::filesystem::path& folder);
    // SQLite waits for other writers of the database only until the deadline.
    void limiteaza_asteptarea();

    BlocareFisier blocare_;  // declared first, so let go only after the store is closed
    Conexiune conexiune_;
    Termen termen_;
};

}  // namespace meruva
