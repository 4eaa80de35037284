// The sales report over 100,000 closed orders: its two queries, as page/src/data/rapoarte.ts
// sends them through the dispatcher to plugin:sql|select, for one day, one month and the whole
// year, first without the report indexes, then with them as the page creates them. The screen
// starts both at once and shows the report when both have answered: that wall time is the
// figure with the budget, as a ratio of the two taken in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "banc.hpp"

namespace meruva {
namespace {

using banc::abandoneaza;
using banc::Banc;

constexpr int COMENZI = 100'000;
const std::string SUMAR = banc::sql_din_pagina("rapoarte.ts", "SQL_SUMAR");
const std::string PE_PRODUS = banc::sql_din_pagina("rapoarte.ts", "SQL_PE_PRODUS");

struct Produs {
    std::int64_t id;
    std::string nume;
    std::int64_t pret_bani;
    std::int64_t cota_tva;
};

struct Sqlite {
    sqlite3* db = nullptr;
    explicit Sqlite(const std::filesystem::path& fisier) {
        if (sqlite3_open_v2(fisier.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            abandoneaza("cannot open " + fisier.string());
    }
    ~Sqlite() { sqlite3_close(db); }
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            abandoneaza(std::string(sql) + ": " + sqlite3_errmsg(db));
    }
    sqlite3_stmt* pregateste(const char* sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            abandoneaza(std::string(sql) + ": " + sqlite3_errmsg(db));
        return st;
    }
    void pas(sqlite3_stmt* st) const {
        if (sqlite3_step(st) != SQLITE_DONE) abandoneaza(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
};

// A year of trade, 2024, on the demonstration tables and products: more bills at the weekend,
// lunch and dinner peaks, a few popular products sold far more than the rest, one to eight
// lines a bill. Written in one transaction with prepared statements.
std::size_t umple(const std::filesystem::path& fisier) {
    Sqlite s(fisier);
    std::vector<Produs> produse;
    std::vector<std::int64_t> mese;
    sqlite3_stmt* st = s.pregateste(
        "SELECT id, nume, pret_bani, cota_tva FROM produse WHERE activ = 1 ORDER BY id");
    while (sqlite3_step(st) == SQLITE_ROW) {
        produse.push_back({sqlite3_column_int64(st, 0),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                           sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3)});
    }
    sqlite3_finalize(st);
    st = s.pregateste("SELECT id FROM mese WHERE activ = 1");
    while (sqlite3_step(st) == SQLITE_ROW) mese.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    if (produse.size() < 8 || mese.empty()) abandoneaza("the demonstration data is missing");

    std::mt19937_64 aleator(2024);
    using namespace std::chrono;
    const sys_days an = year{2024} / January / 1;
    constexpr int ZILE = 366;
    std::vector<double> greutate_zi;
    for (int z = 0; z < ZILE; ++z) {
        const unsigned w = weekday(an + days(z)).c_encoding();  // 0 is Sunday
        greutate_zi.push_back(w == 5 || w == 6 ? 1.5 : w == 0 ? 1.2 : 0.9);
    }
    std::discrete_distribution<int> zi(greutate_zi.begin(), greutate_zi.end());
    // Closing hour, 11:00 to 23:59.
    std::discrete_distribution<int> ora({2, 6, 8, 5, 2, 1, 1, 2, 5, 8, 8, 5, 2});
    std::uniform_int_distribution<int> secunda(0, 3599), durata(15 * 60, 100 * 60);
    std::vector<double> popularitate;
    for (std::size_t i = 0; i < produse.size(); ++i) popularitate.push_back(1.0 / (1 + i));
    std::discrete_distribution<std::size_t> produs(popularitate.begin(), popularitate.end());
    std::discrete_distribution<int> nr_linii({0, 15, 25, 25, 15, 10, 6, 3, 1});
    std::discrete_distribution<int> cantitate({0, 70, 22, 8});
    std::bernoulli_distribution cu_cardul(0.6);
    std::uniform_int_distribution<std::size_t> masa(0, mese.size() - 1);

    // Room for every page the transaction touches: none is spilled to the log before the commit.
    s.exec("PRAGMA cache_size = -262144");
    s.exec("BEGIN");
    sqlite3_stmt* comanda = s.pregateste(
        "INSERT INTO comenzi (masa_id, status, deschisa_la, inchisa_la, total_bani, mod_plata) "
        "VALUES (?, 'inchisa', ?, ?, ?, ?)");
    sqlite3_stmt* linie = s.pregateste(
        "INSERT INTO comenzi_linii (comanda_id, produs_id, nume_produs, pret_unitar_bani, "
        "cota_tva, cantitate, cantitate_trimisa) VALUES (?, ?, ?, ?, ?, ?, ?)");
    auto moment = [&](int z, int secunde) {
        const year_month_day d{an + days(z)};
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(d.year()),
                      unsigned(d.month()), unsigned(d.day()), secunde / 3600, secunde / 60 % 60,
                      secunde % 60);
        return std::string(text);
    };
    std::size_t linii = 0;
    struct Bucati {
        std::size_t produs;
        int cantitate;
    };
    std::vector<Bucati> nota;
    // Orders are closed one after the other: ids grow with the closing time.
    std::vector<std::int64_t> inchideri;
    for (int i = 0; i < COMENZI; ++i)
        inchideri.push_back(zi(aleator) * 86400LL + (11 + ora(aleator)) * 3600 + secunda(aleator));
    std::sort(inchideri.begin(), inchideri.end());
    for (const std::int64_t inchidere : inchideri) {
        nota.clear();
        const int n = nr_linii(aleator);
        std::int64_t total = 0;
        while (static_cast<int>(nota.size()) < n) {
            const std::size_t p = produs(aleator);
            bool deja = false;
            for (const Bucati& b : nota) deja = deja || b.produs == p;
            if (deja) continue;
            nota.push_back({p, cantitate(aleator)});
            total += produse[p].pret_bani * nota.back().cantitate;
        }
        const int z = static_cast<int>(inchidere / 86400), inchisa = inchidere % 86400;
        const std::string la_inchidere = moment(z, inchisa);
        const std::string la_deschidere = moment(z, std::max(10 * 3600, inchisa - durata(aleator)));
        sqlite3_bind_int64(comanda, 1, mese[masa(aleator)]);
        sqlite3_bind_text(comanda, 2, la_deschidere.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(comanda, 3, la_inchidere.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(comanda, 4, total);
        sqlite3_bind_text(comanda, 5, cu_cardul(aleator) ? "card" : "numerar", -1, SQLITE_STATIC);
        s.pas(comanda);
        const std::int64_t id = sqlite3_last_insert_rowid(s.db);
        for (const Bucati& b : nota) {
            const Produs& p = produse[b.produs];
            sqlite3_bind_int64(linie, 1, id);
            sqlite3_bind_int64(linie, 2, p.id);
            sqlite3_bind_text(linie, 3, p.nume.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(linie, 4, p.pret_bani);
            sqlite3_bind_int64(linie, 5, p.cota_tva);
            sqlite3_bind_int(linie, 6, b.cantitate);
            sqlite3_bind_int(linie, 7, b.cantitate);
            s.pas(linie);
            ++linii;
        }
    }
    sqlite3_finalize(comanda);
    sqlite3_finalize(linie);
    s.exec("COMMIT");
    // As a file that has been in use a while: its pages in the database, not in the log.
    s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return linii;
}

struct BancRaport {
    Banc banc;
    std::size_t linii = 0;
    double ms_umplere = 0;
    BancRaport() {
        const auto inceput = std::chrono::steady_clock::now();
        linii = umple(banc.fisier());
        ms_umplere =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inceput)
                .count();
    }
};

BancRaport& banc_raport() {
    static BancRaport b;
    return b;
}

struct Interval {
    const char* nume;
    const char* dela;
    const char* pana_la;
    const char* buget;
};
// A Friday in June: one of the busier days.
constexpr Interval INTERVALE[] = {
    {"zi", "2024-06-14", "2024-06-14", "budget >= 50x and <= 10 ms"},
    {"luna", "2024-06-01", "2024-06-30", "budget >= 3x"},
    {"an", "2024-01-01", "2024-12-31", "budget >= 1x"},
};

// The report indexes exactly as the page creates them once the database is loaded; without
// them, as in a file no page has loaded yet.
const std::string INDEXURI[] = {banc::sql_din_pagina("baza.ts", "SQL_INDEX_ZI_INCHIDERE"),
                                banc::sql_din_pagina("baza.ts", "SQL_INDEX_LINII_VANZARI")};

void cu_indexurile(BancRaport& b, bool cu) {
    Sqlite s(b.banc.fisier());
    for (const std::string& index : INDEXURI) {
        const std::string_view dupa = "IF NOT EXISTS ";
        const std::size_t i = index.find(dupa) + dupa.size();
        const std::string nume = index.substr(i, index.find_first_of(" \n", i) - i);
        s.exec(cu ? index.c_str() : ("DROP INDEX IF EXISTS " + nume).c_str());
    }
}

// Wall time of one report without the indexes, per interval: the base of the ratio.
std::map<std::string, double> ms_fara_index;

void Raport(benchmark::State& state, const Interval& interval, bool cu_index) {
    BancRaport& b = banc_raport();
    cu_indexurile(b, cu_index);
    const json::array valori{interval.dela, interval.pana_la};
    const std::string sumar = banc::cerere_select(SUMAR, valori);
    const std::string pe_produs = banc::cerere_select(PE_PRODUS, valori);

    // Once untimed, so that no figure pays for pages the one before did not read. The whole
    // year holds every order: a sound answer counts all of them.
    const std::string primul = b.banc.trimite(sumar);
    if (primul.empty() || b.banc.trimite(pe_produs).empty() ||
        (std::string_view(interval.nume) == "an" &&
         primul.find("\"nr_note\":" + std::to_string(COMENZI)) == std::string::npos)) {
        state.SkipWithError("the report is not sound");
        return;
    }
    // Both at once, as the screen starts them; the report shows when both have answered.
    const auto inceput = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::future<std::string> s = b.banc.porneste(sumar), p = b.banc.porneste(pe_produs);
        if (s.get().empty()) state.SkipWithError("the summary failed");
        if (p.get().empty()) state.SkipWithError("sales per product failed");
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inceput)
            .count() /
        static_cast<double>(state.iterations());
    char eticheta[160];
    if (!cu_index) {
        ms_fara_index[interval.nume] = ms;
        std::snprintf(eticheta, sizeof eticheta, "%d orders, %zu lines (built in %.0f ms)", COMENZI,
                      b.linii, b.ms_umplere);
    } else if (const auto fara = ms_fara_index.find(interval.nume); fara != ms_fara_index.end()) {
        std::snprintf(eticheta, sizeof eticheta, "%.1fx faster than without the indexes (%s)",
                      fara->second / ms, interval.buget);
    } else {
        std::snprintf(eticheta, sizeof eticheta, "(%s)", interval.buget);
    }
    state.SetLabel(eticheta);
}

// Every figure without the indexes first: they are dropped and built once in a run.
const bool inregistrate = [] {
    for (const bool cu_index : {false, true}) {
        for (const Interval& interval : INTERVALE) {
            const std::string nume = std::string("Raport/") +
                                     (cu_index ? "cu_index" : "fara_index") + "/" + interval.nume;
            benchmark::RegisterBenchmark(nume.c_str(), Raport, interval, cu_index)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
}  // namespace meruva
