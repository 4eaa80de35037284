// The table map's read, as the page sends it through the dispatcher to plugin:sql|select, against
// the same statement prepared and stepped with the SQLite C API in this process. The second
// figure is the floor; the ratio is what the layer (JSON, task hand-over, pool) costs on top.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>

#include "host/config.hpp"
#include "host/dispatcher.hpp"
#include "migrations.hpp"
#include "sql/plugin_sql.hpp"

namespace meruva {
namespace {

constexpr const char* HARTA_MESE = R"(SELECT m.id, m.nume, m.zona, m.pozitie, m.activ,
            c.id AS comanda_deschisa_id,
            COALESCE((SELECT SUM(l.pret_unitar_bani * l.cantitate)
                      FROM comenzi_linii l WHERE l.comanda_id = c.id), 0) AS total_deschis_bani
     FROM mese m
     LEFT JOIN comenzi c ON c.masa_id = m.id AND c.status = 'deschisa'
     WHERE m.activ = 1
     ORDER BY m.pozitie)";

// A fresh database with the demonstration data, behind a dispatcher as the page reaches it.
struct Banc {
    std::filesystem::path folder;
    Context context = *construieste_context(tabela_active_incorporata());
    std::shared_ptr<PluginSql> sql;
    std::unique_ptr<Dispecer> dispecer;

    Banc() {
        char model[] = "/tmp/meruva-bench-XXXXXX";
        folder = mkdtemp(model);
        sql = std::make_shared<PluginSql>(
            [f = folder]() -> std::expected<std::filesystem::path, std::string> { return f; },
            std::map<std::string, std::vector<Migrare>>{{std::string(URL_BAZA_DATE), migrari()}});
        dispecer = std::make_unique<Dispecer>(
            context, std::map<std::string, std::shared_ptr<Plugin>>{{"sql", sql}}, nullptr);
        if (trimite(R"({"cmd":"plugin:sql|load","args":{"db":"sqlite:meruva-pos.db"}})").empty()) {
            std::fprintf(stderr, "sql_bench: the database did not load\n");
            std::exit(1);
        }
    }
    ~Banc() {
        dispecer->inchide();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One call as the transport makes it: request text in, answer text out.
    std::string trimite(std::string_view cerere) {
        json::object c = json::parse(cerere).as_object();
        Apel apel{std::string(c.at("cmd").as_string()), c.at("args").as_object(), "main", true};
        std::promise<Rezultat> promis;
        dispecer->trimite(apel, [&](Rezultat r) { promis.set_value(std::move(r)); });
        Rezultat r = promis.get_future().get();
        if (!r) return {};
        return json::serialize(json::object{{"ok", std::move(*r)}});
    }
};

Banc& banc() {
    static Banc b;
    return b;
}

double ns_c_api = 0;  // per statement, from the last run of the C API benchmark

void HartaMese_CApi(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((banc().folder / "meruva-pos.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto inceput = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, HARTA_MESE, -1, &st, nullptr);
        std::int64_t suma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_TEXT) {
                    suma += sqlite3_column_bytes(st, i);
                } else {
                    suma += sqlite3_column_int64(st, i);
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(suma);
    }
    ns_c_api = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inceput)
                   .count() /
               static_cast<double>(state.iterations());
    sqlite3_close(db);
}

void HartaMese_Dispecer(benchmark::State& state) {
    const std::string cerere = json::serialize(json::object{
        {"cmd", "plugin:sql|select"},
        {"args",
         json::object{{"db", URL_BAZA_DATE}, {"query", HARTA_MESE}, {"values", json::array{}}}}});
    Banc& b = banc();
    if (b.trimite(cerere).find("\"total_deschis_bani\"") == std::string::npos) {
        state.SkipWithError("the table map did not answer");
        return;
    }
    const auto inceput = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(b.trimite(cerere));
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inceput)
            .count() /
        static_cast<double>(state.iterations());
    if (ns_c_api > 0) state.counters["x_c_api"] = ns / ns_c_api;
}

BENCHMARK(HartaMese_CApi)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HartaMese_Dispecer)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace meruva
