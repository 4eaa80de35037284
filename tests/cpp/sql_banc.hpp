// Test bench of the SQL layer: a temporary data folder, the plugin behind a dispatcher as the page
// reaches it, and a direct connection to look at the files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "host/config.hpp"
#include "host/dispatcher.hpp"
#include "migrations.hpp"
#include "sql/plugin_sql.hpp"
#include "sql/query.hpp"
#include "sql/sqlite.hpp"

namespace meruva::test {

inline const std::string URL{URL_BAZA_DATE};

inline json::value J(std::string_view text) { return json::parse(text); }

inline Rezultat Eroare(std::string text) { return std::unexpected(std::move(text)); }

struct FolderTemporar {
    std::filesystem::path cale;
    FolderTemporar() {
        char model[] = "/tmp/meruva-sql-XXXXXX";
        cale = mkdtemp(model);
    }
    ~FolderTemporar() {
        std::error_code ec;
        std::filesystem::remove_all(cale, ec);
    }
};

inline std::map<std::string, std::vector<Migrare>> standard() { return {{URL, migrari()}}; }

// A call that must answer by `termen`: one that has not answered 30 s after it was sent never
// will (a statement loop spinning), and the test fails rather than wait for it.
inline std::chrono::steady_clock::time_point termen_raspuns() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(30);
}
inline std::optional<Rezultat> raspuns_sigur(std::future<Rezultat> viitor,
                                             std::chrono::steady_clock::time_point termen) {
    if (viitor.wait_until(termen) != std::future_status::ready) return std::nullopt;
    return viitor.get();
}

class BancSql {
  public:
    explicit BancSql(const std::filesystem::path& folder,
                     std::map<std::string, std::vector<Migrare>> in_asteptare = standard(),
                     OptiuniSql optiuni = {})
        : sql_(std::make_shared<PluginSql>(
              [folder]() -> std::expected<std::filesystem::path, std::string> { return folder; },
              std::move(in_asteptare), optiuni)),
          dispecer_(context_, {{"sql", sql_}}, nullptr) {}

    // Sends "plugin:sql|CMD" with the arguments as JSON text; the answer comes later.
    std::future<Rezultat> trimite(std::string_view cmd, std::string_view args) {
        auto promis = std::make_shared<std::promise<Rezultat>>();
        auto viitor = promis->get_future();
        dispecer_.trimite(
            Apel{"plugin:sql|" + std::string(cmd), json::parse(args).as_object(), "main", true},
            [promis](Rezultat r) { promis->set_value(std::move(r)); });
        return viitor;
    }
    Rezultat apel(std::string_view cmd, std::string_view args) { return trimite(cmd, args).get(); }

    Rezultat incarca(const std::string& db = URL) {
        return apel("load", json::serialize(json::object{{"db", db}}));
    }
    // select or execute on URL_BAZA_DATE, the values as JSON text.
    Rezultat select(std::string_view query, std::string_view valori = "[]",
                    const std::string& db = URL) {
        return apel("select", cerere(db, query, valori));
    }
    Rezultat execute(std::string_view query, std::string_view valori = "[]",
                     const std::string& db = URL) {
        return apel("execute", cerere(db, query, valori));
    }
    static std::string cerere(const std::string& db, std::string_view query,
                              std::string_view valori) {
        return json::serialize(json::object{{"db", db}, {"query", query}, {"values", J(valori)}});
    }

    void inchide() { dispecer_.inchide(); }

  private:
    Context context_ = *construieste_context(tabela_active_incorporata());
    std::shared_ptr<PluginSql> sql_;
    Dispecer dispecer_;
};

// A connection of the test's own on a database file, outside the layer under test.
class Direct {
  public:
    explicit Direct(const std::filesystem::path& fisier)
        : c_(std::move(Conexiune::deschide(fisier, false).value())) {}
    void exec(std::string_view sql) {
        ASSERT_EQ(c_.executa_tot(sql), (std::expected<void, std::string>{})) << sql;
    }
    json::array select(std::string_view sql) { return ruleaza_select(c_, sql, {}).value(); }

  private:
    Conexiune c_;
};

}  // namespace meruva::test
