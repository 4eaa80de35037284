// Each receipt name's fate, kept in the application's data folder beside the database, not in
// the receipt folder, which staff, shares and connectors change under us. The store is one small
// SQLite file of its own (FISIER_EVIDENTA_BONURI), each mark durable once it is made, with a lock
// file beside it (FISIER_BLOCARE_BONURI). An opened EvidentaBonuri holds that lock for its whole
// life, so its holders, in this process or in another instance on the same data folder, take
// turns and see each other's marks. Nothing is ever removed: a name takes a few tens of bytes.
// One thread at a time per object; errors are the store's own texts (SQLite's or the system's).
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_lock.hpp"
#include "sql/sqlite.hpp"
#include "sql/url.hpp"

namespace meruva {

inline constexpr std::string_view FISIER_EVIDENTA_BONURI = "bonuri-fiscale.db";
inline constexpr std::string_view FISIER_BLOCARE_BONURI = "bonuri-fiscale.lock";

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

class EvidentaBonuri {
  public:
    // Creates the data folder when missing, waits for the lock and opens the store (creating
    // it). The lock goes with the object.
    static std::expected<EvidentaBonuri, std::string> deschide(const FolderBaza& folder_date);

    std::expected<SoartaBon, std::string> soarta(std::string_view nume);

    // Each replaces the name's fate, on the disk before it returns.
    std::expected<void, std::string> marcheaza_in_curs(std::string_view nume,
                                                       std::string_view folder);
    std::expected<void, std::string> marcheaza_pus(std::string_view nume);
    std::expected<void, std::string> marcheaza_refuzat(std::string_view nume,
                                                       std::string_view refuz);

  private:
    EvidentaBonuri(BlocareFisier blocare, Conexiune conexiune)
        : blocare_(std::move(blocare)), conexiune_(std::move(conexiune)) {}
    std::expected<void, std::string> marcheaza(std::string_view nume, std::string_view soarta,
                                               std::optional<std::string_view> folder,
                                               std::optional<std::string_view> refuz);

    BlocareFisier blocare_;  // declared first, so let go only after the store is closed
    Conexiune conexiune_;
};

}  // namespace meruva
