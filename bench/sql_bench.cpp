// The table map's read, as the page sends it through the dispatcher to plugin:sql|select, against
// the same statement prepared and stepped with the SQLite C API in this process. The second
// figure is the floor; the ratio is what the layer (JSON, task hand-over, pool) costs on top.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

#include "banc.hpp"

namespace meruva {
namespace {

using banc::Banc;

const std::string HARTA_MESE = banc::sql_din_pagina("mese.ts", "SQL_MESE_ACTIVE");

// The demonstration data as the migrations leave it.
Banc& banc_demo() {
    static Banc b;
    return b;
}

double ns_c_api = 0;  // per statement, from the last run of the C API benchmark

void HartaMese_CApi(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(banc_demo().fisier().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto inceput = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, HARTA_MESE.c_str(), -1, &st, nullptr);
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
    const std::string cerere = banc::cerere_select(HARTA_MESE);
    Banc& b = banc_demo();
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
