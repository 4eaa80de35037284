#include "sql/databases.hpp"

#include <shared_mutex>
#include <utility>

#include "sql/migration_runner.hpp"
#include "sql/query.hpp"

namespace meruva {

namespace json = boost::json;

namespace {

// The file created when missing, and put in WAL mode when it is not in it yet: a first load killed
// between creating the file and switching it leaves a file that the next load switches. A file
// that cannot be switched now (another process holds it) still opens, in its own mode. On a file
// already in WAL mode the switch only reads.
std::expected<void, std::string> pregateste_fisierul(const std::filesystem::path& fisier) {
    auto c = Conexiune::deschide(fisier, true);
    if (!c) return std::unexpected(c.error());
    (void)c->executa_tot("PRAGMA journal_mode = WAL");
    return {};
}

std::string neincarcata(std::string_view db) {
    return "database " + std::string(db) + " not loaded";
}

}  // namespace

BazeDate::BazeDate(FolderBaza folder, std::map<std::string, std::vector<Migrare>> in_asteptare,
                   OptiuniBazin optiuni)
    : folder_(std::move(folder)),
      optiuni_(optiuni),
      in_asteptare_(std::make_move_iterator(in_asteptare.begin()),
                    std::make_move_iterator(in_asteptare.end())) {}

Rezultat BazeDate::incarca(const std::string& db) {
    auto fisier = fisier_baza(db, folder_);
    if (!fisier) return std::unexpected(fisier.error());
    {
        std::lock_guard lacat(lacat_creare_);
        if (auto r = pregateste_fisierul(*fisier); !r) return std::unexpected(r.error());
    }
    auto bazin = BazinConexiuni::deschide(*fisier, optiuni_);
    if (!bazin) return std::unexpected(bazin.error());

    {
        // Loads that arrive while the migrations run wait here. A list comes off the table only
        // once it has been applied: a load that waited for a failed run tries again, rather
        // than opening a database whose schema is not in place.
        std::lock_guard lacat(lacat_migrari_);
        auto lista = in_asteptare_.find(db);
        if (lista != in_asteptare_.end()) {
            auto aplicat = [&]() -> std::expected<void, std::string> {
                auto c = (*bazin)->ia();
                if (!c) return std::unexpected(c.error());
                return aplica_migrari(**c, lista->second);
            }();
            if (!aplicat) {
                (*bazin)->inchide(true);
                return std::unexpected(aplicat.error());
            }
            in_asteptare_.erase(lista);
        }
    }

    std::shared_ptr<BazinConexiuni> inlocuit;
    {
        std::unique_lock lacat(lacat_deschise_);
        auto& loc = deschise_[db];
        inlocuit = std::exchange(loc, std::move(*bazin));
    }
    if (inlocuit) inlocuit->inchide(false);
    return json::value(db);
}

template <class Lucru>
Rezultat BazeDate::pe_conexiune(std::string_view db, Lucru&& lucru) {
    std::shared_lock lacat(lacat_deschise_);
    auto bazin = deschise_.find(db);
    if (bazin == deschise_.end()) return std::unexpected(neincarcata(db));
    auto c = bazin->second->ia();
    if (!c) return std::unexpected(c.error());
    auto r = lucru(**c);
    if (!r) return std::unexpected(std::move(r.error()));
    return json::value(std::move(*r));
}

Rezultat BazeDate::executa(std::string_view db, std::string_view query, const json::array& valori) {
    return pe_conexiune(db, [&](Conexiune& c) { return ruleaza_execute(c, query, valori); });
}

Rezultat BazeDate::selecteaza(std::string_view db, std::string_view query,
                              const json::array& valori) {
    return pe_conexiune(db, [&](Conexiune& c) { return ruleaza_select(c, query, valori); });
}

Rezultat BazeDate::inchide(const std::optional<std::string>& db) {
    std::vector<std::shared_ptr<BazinConexiuni>> de_inchis;
    {
        std::shared_lock lacat(lacat_deschise_);
        if (db) {
            auto bazin = deschise_.find(*db);
            if (bazin == deschise_.end()) return std::unexpected(neincarcata(*db));
            de_inchis.push_back(bazin->second);
        } else {
            for (const auto& [url, bazin] : deschise_) de_inchis.push_back(bazin);
        }
    }
    for (const auto& bazin : de_inchis) bazin->inchide(true);
    return json::value(true);
}

}  // namespace meruva
