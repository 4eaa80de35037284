// The record of each receipt name's fate, kept in the database with the orders: what it survives,
// how its fates move, how its writers take turns and how long they wait, and what it asks the
// staff when only the register can tell.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scrie_fisier_banc.hpp"
#include "sql_banc.hpp"

namespace meruva {
namespace {

namespace fs = std::filesystem;
using test::Aparitii;
using test::InAltProces;
using test::ScrieFisier;

const Rezultat PUS = json::value(nullptr);
Rezultat refuz(std::string_view text) { return std::unexpected(std::string(text)); }

// Every file of the data folder but the database and its companions, each changed as `cum`.
void schimba_langa_baza(const fs::path& date, const std::function<void(const fs::path&)>& cum) {
    for (const auto& e : fs::directory_iterator(date)) {
        if (!e.path().filename().string().starts_with("meruva-pos.db")) cum(e.path());
    }
}

// Fates once given survive whatever becomes of any file beside the database: a lock file or the
// record an earlier version kept there removed, emptied, cut short or overwritten, or a copy of
// it put back. What could be the only record of a receipt lives with the orders it guards.
TEST_F(ScrieFisier, SoarteleRamanOricumArFiFisiereleDeLangaBaza) {
    const auto taie = [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); };
    struct Caz {
        const char* ce;
        std::function<void(const fs::path&)> cum;
    };
    const Caz cazuri[] = {
        {"removed", [](const fs::path& p) { fs::remove_all(p); }},
        {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"cut in half", taie},
        {"overwritten", [](const fs::path& p) { std::ofstream(p) << std::string(4096, 'x'); }},
    };
    const fs::path lipsa = radacina_ / "lipsa";
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string sufix = "_" + std::to_string(++i) + ".txt";
        const std::string pus = "bon_1" + sufix, refuzat = "bon_2" + sufix,
                          intrebat = "bon_3" + sufix, nou = "bon_4" + sufix;
        ASSERT_TRUE(scrie(dir_, pus, "pus\n").has_value()) << c.ce;
        fs::remove(dir_ / pus);
        ASSERT_FALSE(scrie(lipsa, refuzat, "x").has_value()) << c.ce;
        oprit_dupa_semn(dir_, intrebat, "x");
        fs::remove_all(dir_ / ".meruva-tmp");
        // Whatever an earlier version or a tidy-up left beside the database, as this case has it.
        std::ofstream(date_ / std::string(FISIER_EVIDENTA_VECHE)) << std::string(8192, 'v');
        std::ofstream(date_ / "bonuri-fiscale.lock") << "";
        schimba_langa_baza(date_, c.cum);

        Aparitii aparitii(dir_);
        EXPECT_EQ(scrie(dir_, pus, "din nou\n"), PUS) << c.ce;
        EXPECT_EQ(scrie(dir_, refuzat, "din nou\n"), refuz("Folderul nu există: " + lipsa.string()))
            << c.ce;
        EXPECT_EQ(scrie(dir_, intrebat, "din nou\n"), refuz(TEXT_BON_NESTIUT)) << c.ce;
        EXPECT_EQ(aparitii.noi(), (std::map<std::string, int>{})) << c.ce;
        ASSERT_EQ(scrie(dir_, nou, "nou\n"), PUS) << c.ce;
        EXPECT_EQ(aparitii.noi(), (std::map<std::string, int>{{nou, 1}})) << c.ce;
        fs::remove(dir_ / nou);
    }
}

// A fate moves forward only: a mark that would move it back, or from one final fate to the
// other, leaves it as it stands and answers that.
TEST_F(ScrieFisier, OSoartaMergeDoarInainte) {
    using Marca =
        std::function<std::expected<SoartaBon, std::string>(EvidentaBonuri&, const std::string&)>;
    const Marca in_curs = [](EvidentaBonuri& e, const std::string& n) {
        return e.marcheaza_in_curs(n, "/folder/" + n);
    };
    const Marca pus = [](EvidentaBonuri& e, const std::string& n) { return e.marcheaza_pus(n); };
    const Marca refuzat = [](EvidentaBonuri& e, const std::string& n) {
        return e.marcheaza_refuzat(n, "refuz " + n);
    };
    struct Caz {
        std::vector<Marca> marci;
        Soarta dupa;
    };
    const Caz cazuri[] = {
        {{in_curs}, Soarta::InCurs},
        {{pus}, Soarta::Pus},
        {{refuzat}, Soarta::Refuzat},
        {{in_curs, in_curs}, Soarta::InCurs},
        {{in_curs, pus}, Soarta::Pus},
        {{in_curs, refuzat}, Soarta::Refuzat},
        {{in_curs, pus, refuzat}, Soarta::Pus},
        {{in_curs, pus, in_curs}, Soarta::Pus},
        {{pus, refuzat}, Soarta::Pus},
        {{pus, in_curs}, Soarta::Pus},
        {{in_curs, refuzat, pus}, Soarta::Refuzat},
        {{refuzat, in_curs}, Soarta::Refuzat},
        {{refuzat, pus}, Soarta::Refuzat},
    };
    auto evidenta = EvidentaBonuri::deschide(folder_date(), termen());
    ASSERT_TRUE(evidenta.has_value()) << evidenta.error().eroare;
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_" + std::to_string(++i) + ".txt";
        std::expected<SoartaBon, std::string> r;
        for (const auto& marca : c.marci) {
            r = marca(*evidenta, n);
            ASSERT_TRUE(r.has_value()) << n << ": " << r.error();
        }
        EXPECT_EQ(r->soarta, c.dupa) << n;
        auto citita = evidenta->soarta(n);
        ASSERT_TRUE(citita.has_value());
        EXPECT_EQ(citita->soarta, c.dupa) << n;
        // The refusal's text and the folder of a name about to be placed stay with it.
        if (c.dupa == Soarta::Refuzat) {
            EXPECT_EQ(citita->refuz, "refuz " + n) << n;
        }
        if (c.dupa == Soarta::InCurs) {
            EXPECT_EQ(citita->folder, "/folder/" + n) << n;
        }
    }
}

// A placed name stays placed whatever a later write meets: its folder gone, its file and
// prepared file gone, or a staff's answer that it never came out; a refused one stays refused.
TEST_F(ScrieFisier, UnNumePusNuEsteNiciodataMarcatAltfel) {
    ASSERT_EQ(scrie(dir_, "bon_1.txt", "pus\n"), PUS);
    fs::remove_all(dir_);
    EXPECT_EQ(scrie(dir_, "bon_1.txt", "x"), PUS);
    EXPECT_EQ(scrie(dir_, "bon_1.txt", "x", false), PUS);
    fs::create_directory(dir_);
    EXPECT_EQ(scrie(dir_, "bon_1.txt", "x"), PUS);
    EXPECT_TRUE(fs::is_empty(dir_));

    const std::string lipsa = (radacina_ / "lipsa").string();
    const Rezultat refuzat = refuz("Folderul nu există: " + lipsa);
    ASSERT_EQ(scrie(lipsa, "bon_2.txt", "x"), refuzat);
    EXPECT_EQ(scrie(dir_, "bon_2.txt", "x", true), refuzat);
    EXPECT_EQ(scrie(dir_, "bon_2.txt", "x"), refuzat);
    EXPECT_TRUE(fs::is_empty(dir_));
}

// One writer of the record at a time, whatever happens beside the database: another instance
// stopped in the middle of a write keeps the record to itself while every other file of the data
// folder is removed, and the second write waits, then says so; the receipt appears once.
TEST_F(ScrieFisier, UnSingurScriitorOricumArFiFisiereleDeLangaBaza) {
    const std::string n = "bon_1717171717171_1.txt";
    ASSERT_EQ(scrie(dir_, "bon_0.txt", "primul\n"), PUS);  // the database is there
    fs::remove(dir_ / "bon_0.txt");
    Aparitii aparitii(dir_);
    InAltProces altul([&](const std::function<void()>& asteapta) {
        auto e = EvidentaBonuri::deschide(folder_date(), termen());
        if (!e || !pregateste_fisier(dir_.string(), n, octeti("al lui\n")) ||
            !e->marcheaza_in_curs(n, dir_.string())) {
            return false;
        }
        asteapta();
        return muta_pregatit(dir_.string(), n).mutare == Mutare::Mutat &&
               e->marcheaza_pus(n).has_value();
    });
    ASSERT_TRUE(altul.tine());
    std::ofstream(date_ / "bonuri-fiscale.lock") << "";
    schimba_langa_baza(date_, [](const fs::path& p) { fs::remove_all(p); });
    EXPECT_EQ(scrie(dir_, n, "al meu\n"), refuz(TEXT_BON_IN_LUCRU));
    EXPECT_TRUE(altul.inca_tine());
    EXPECT_EQ(aparitii.noi(), (std::map<std::string, int>{}));
    ASSERT_TRUE(altul.continua());
    EXPECT_EQ(scrie(dir_, n, "al meu\n"), PUS);
    EXPECT_EQ(aparitii.noi(), (std::map<std::string, int>{{n, 1}}));
    EXPECT_TRUE(tine(dir_ / n, "al lui\n"));
}

// A write never waits past ASTEPTARE_BON for another writer, of the record or of the database,
// that holds on without end (here until the test lets it go, after the answer): it answers that
// the fate is not known yet, with nothing done, and the name is placed by a later write once the
// other lets go. The window waits that long at most.
TEST_F(ScrieFisier, OAsteptareFaraSfarsitSeOpresteLaTermen) {
    ASSERT_EQ(scrie(dir_, "bon_0.txt", "primul\n"), PUS);  // the database is there
    fs::remove(dir_ / "bon_0.txt");
    const fs::path baza = date_ / "meruva-pos.db";
    struct Caz {
        const char* ce;
        std::function<bool(const std::function<void()>&)> tine;
        bool e_raspuns;  // the answer is TEXT_BON_IN_LUCRU; else it is an unknown fate's
    };
    const Caz cazuri[] = {
        {"the record held by another instance's writer",
         [&](const std::function<void()>& asteapta) {
             auto e = EvidentaBonuri::deschide(folder_date(), termen());
             if (e) asteapta();
             return e.has_value();
         },
         true},
        {"the database held by another writer",
         [&](const std::function<void()>& asteapta) {
             auto c = Conexiune::deschide(baza, false);
             if (!c || !c->executa_tot("BEGIN IMMEDIATE")) return false;
             asteapta();
             return c->executa_tot("COMMIT").has_value();
         },
         false},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
        InAltProces altul(c.tine);
        ASSERT_TRUE(altul.tine()) << c.ce;
        const auto inceput = std::chrono::steady_clock::now();
        auto r = scrie(dir_, n, "text\n");
        const auto durata = std::chrono::steady_clock::now() - inceput;
        EXPECT_TRUE(altul.inca_tine()) << c.ce;
        ASSERT_FALSE(r.has_value()) << c.ce;
        if (c.e_raspuns) {
            EXPECT_EQ(r.error(), TEXT_BON_IN_LUCRU) << c.ce;
        } else {
            EXPECT_TRUE(r.error().starts_with(TEXT_SOARTA_NECUNOSCUTA)) << c.ce << r.error();
        }
        // The bound is the design's 5 s; the check is generous, so that a loaded machine cannot
        // fail it. That the other still held on when the answer came is what shows the bound.
        EXPECT_LT(durata, std::chrono::seconds(12)) << c.ce;
        EXPECT_EQ(nume_in_folder(), std::vector<std::string>{}) << c.ce;
        ASSERT_TRUE(altul.continua()) << c.ce;
        EXPECT_EQ(scrie(dir_, n, "text\n"), PUS) << c.ce;
        EXPECT_TRUE(tine(dir_ / n, "text\n")) << c.ce;
        fs::remove(dir_ / n);
    }
}

// A writer stopped after its mark whose prepared file is gone, with no receipt in the folder,
// went in or did not: only the register shows which. The write asks, and keeps asking, with
// nothing written, until the staff answer; the first answer, on any screen, is the name's fate:
// it came out, and nothing is ever written for it; it did not, and the name is refused, so that
// the sale is charged again under a new name, whose receipt is the one.
TEST_F(ScrieFisier, CeNuSePoateStiEsteIntrebat) {
    struct Caz {
        const char* ce;
        std::function<void(const std::string& n)> dupa_semn;
    };
    const Caz cazuri[] = {
        {"its hidden subfolder removed",
         [&](const std::string&) { fs::remove_all(dir_ / ".meruva-tmp"); }},
        {"the folder removed and made again",
         [&](const std::string&) {
             fs::remove_all(dir_);
             fs::create_directory(dir_);
         }},
        {"killed after the rename, the receipt taken",
         [&](const std::string& n) {
             ASSERT_EQ(muta_pregatit(dir_.string(), n).mutare, Mutare::Mutat);
             fs::remove(dir_ / n);
         }},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        for (const bool iesit : {true, false}) {
            const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
            oprit_dupa_semn(dir_, n, "pregatit\n");
            c.dupa_semn(n);
            Aparitii aparitii(dir_);
            EXPECT_EQ(scrie(dir_, n, "nou\n"), refuz(TEXT_BON_NESTIUT)) << c.ce;
            EXPECT_EQ(scrie(dir_, n, "nou\n"), refuz(TEXT_BON_NESTIUT)) << c.ce;
            const Rezultat fata = iesit ? PUS : refuz(TEXT_BON_NEIESIT);
            EXPECT_EQ(scrie(dir_, n, "nou\n", iesit), fata) << c.ce;
            // Another screen's answer, later, and every later write: the first answer stands.
            EXPECT_EQ(scrie(dir_, n, "nou\n", !iesit), fata) << c.ce;
            EXPECT_EQ(scrie(dir_, n, "nou\n"), fata) << c.ce;
            EXPECT_EQ(aparitii.noi(), (std::map<std::string, int>{})) << c.ce;
            if (!iesit) {
                const std::string alt_nume = "bon_1717171717172_" + std::to_string(i) + ".txt";
                EXPECT_EQ(scrie(dir_, alt_nume, "nou\n"), PUS) << c.ce;
                EXPECT_EQ(aparitii.noi(), (std::map<std::string, int>{{alt_nume, 1}})) << c.ce;
                fs::remove(dir_ / alt_nume);
            }
            EXPECT_EQ(nume_in_folder(), std::vector<std::string>{}) << c.ce;
        }
    }
}

// The answer is the staff's, for a name the page asked about; a value that is no boolean is
// refused before anything is done.
TEST_F(ScrieFisier, RaspunsulEsteUnBoolean) {
    auto r = test::apeleaza(
        "scrie_fisier",
        {{"folder", dir_.string()}, {"nume", "bon_1.txt"}, {"continut", "x"}, {"bon_iesit", "da"}},
        folder_date());
    EXPECT_EQ(r.rezultat, refuz("invalid args `bon_iesit` for command `scrie_fisier`: invalid "
                                "type: string \"da\", expected a boolean"));
    EXPECT_TRUE(gol());
    EXPECT_FALSE(fs::exists(date_));
}

// The record an earlier version kept beside the database is carried over when the table is
// made, once: its names keep their fates, one stopped between mark and rename is finished with
// what it prepared, and the file is put aside; a copy of it put back later is never read.
TEST_F(ScrieFisier, EvidentaVersiuniiAnterioareEstePreluataOData) {
    fs::create_directories(date_);
    const fs::path veche = date_ / std::string(FISIER_EVIDENTA_VECHE);
    const std::string lipsa = (radacina_ / "lipsa").string();
    const auto scrie_veche = [&](const std::string& randuri) {
        auto c = Conexiune::deschide(veche, true);
        ASSERT_TRUE(c.has_value());
        ASSERT_TRUE(c->executa_tot(
            "CREATE TABLE IF NOT EXISTS bonuri (nume TEXT NOT NULL PRIMARY KEY, soarta TEXT NOT "
            "NULL, folder TEXT, refuz TEXT) WITHOUT ROWID;" +
            randuri));
    };
    scrie_veche(
        "INSERT INTO bonuri VALUES ('bon_1.txt', 'pus', NULL, NULL), "
        "('bon_2.txt', 'refuzat', NULL, 'Folderul nu există: " +
        lipsa + "'), ('bon_3.txt', 'in curs', '" + dir_.string() +
        "', NULL), ('bon_4.txt', 'in curs', '" + dir_.string() + "', NULL)");
    ASSERT_TRUE(pregateste_fisier(dir_.string(), "bon_3.txt", octeti("pregatit\n")));
    const Rezultat refuzat = refuz("Folderul nu există: " + lipsa);

    EXPECT_EQ(scrie(dir_, "bon_1.txt", "x"), PUS);
    EXPECT_EQ(scrie(dir_, "bon_2.txt", "x"), refuzat);
    EXPECT_EQ(scrie(dir_, "bon_3.txt", "x"), PUS);
    EXPECT_EQ(scrie(dir_, "bon_4.txt", "x"), refuz(TEXT_BON_NESTIUT));
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon_3.txt"});
    EXPECT_TRUE(tine(dir_ / "bon_3.txt", "pregatit\n"));
    EXPECT_FALSE(fs::exists(veche));
    EXPECT_TRUE(fs::exists(date_ / std::string(FISIER_EVIDENTA_PRELUATA)));
    fs::remove(dir_ / "bon_3.txt");

    fs::copy_file(date_ / std::string(FISIER_EVIDENTA_PRELUATA), veche);
    scrie_veche(
        "UPDATE bonuri SET soarta = 'refuzat', refuz = 'vechi' WHERE nume = 'bon_1.txt';"
        "INSERT INTO bonuri VALUES ('bon_5.txt', 'pus', NULL, NULL)");
    EXPECT_EQ(scrie(dir_, "bon_1.txt", "x"), PUS);
    EXPECT_EQ(scrie(dir_, "bon_2.txt", "x"), refuzat);
    EXPECT_EQ(scrie(dir_, "bon_5.txt", "cinci\n"), PUS);
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon_5.txt"});
}

// A database made by a receipt write, before the page's first load, is one like any other: the
// load migrates it as usual, and the record in it stays.
TEST_F(ScrieFisier, OBazaFacutaDeOScriereSeMigreazaCaOricare) {
    ASSERT_EQ(scrie(dir_, "bon_1.txt", "x"), PUS);
    {
        test::BancSql b(date_);
        ASSERT_EQ(b.incarca(), Rezultat(json::value(test::URL)));
        EXPECT_EQ(b.select("SELECT count(*) AS n FROM _schema_migrations WHERE success"),
                  Rezultat(test::J(R"([{"n":4}])")));
        EXPECT_EQ(b.select("SELECT count(*) AS n FROM mese"), Rezultat(test::J(R"([{"n":14}])")));
        EXPECT_EQ(b.select("PRAGMA journal_mode"),
                  Rezultat(test::J(R"([{"journal_mode":"wal"}])")));
        // Written while the page's connections are open.
        fs::remove(dir_ / "bon_1.txt");
        EXPECT_EQ(scrie(dir_, "bon_1.txt", "x"), PUS);
        EXPECT_EQ(scrie(dir_, "bon_2.txt", "y"), PUS);
        EXPECT_EQ(b.select("SELECT count(*) AS n FROM comenzi"), Rezultat(test::J(R"([{"n":0}])")));
    }
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon_2.txt"});
}

}  // namespace
}  // namespace meruva
