// Loading, closing and the exit of the SQL layer; its pools under concurrent calls.
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "sql_banc.hpp"

namespace meruva::test {
namespace {

using namespace std::chrono_literals;
using Ceas = std::chrono::steady_clock;

const std::string NEINCARCATA = "database sqlite:meruva-pos.db not loaded";
const std::string POOL_INCHIS = "attempted to acquire a connection on a closed pool";

bool gata(std::future<Rezultat>& f) { return f.wait_for(0s) == std::future_status::ready; }

TEST(Incarcare, UrlRefuzate) {
    FolderTemporar f;
    BancSql b(f.cale / "date");
    for (std::string url : {"postgres:meruva-pos.db", "meruva-pos.db", "SQLITE:meruva-pos.db",
                            "sqlite3:x.db", "", " sqlite:x.db"}) {
        EXPECT_EQ(b.incarca(url), Eroare("invalid connection url: " + url));
    }
    EXPECT_FALSE(std::filesystem::exists(f.cale / "date"));
}

// A load through a plugin of its own, with the given folder finder.
Rezultat incarca_cu(FolderBaza folder) {
    PluginSql sql(std::move(folder), standard());
    std::promise<Rezultat> p;
    sql.invoca("load", J(R"({"db":"sqlite:meruva-pos.db"})").as_object(),
               [&](Rezultat r) { p.set_value(std::move(r)); });
    return p.get_future().get();
}

TEST(Incarcare, FolderulBazei) {
    FolderTemporar f;
    std::ofstream(f.cale / "fisier") << "x";
    const auto sub_fisier = f.cale / "fisier" / "ro.meruva.pos";
    Rezultat r = incarca_cu(
        [&]() -> std::expected<std::filesystem::path, std::string> { return sub_fisier; });
    ASSERT_FALSE(r);
    EXPECT_TRUE(
        r.error().starts_with("cannot create the database folder " + sub_fisier.string() + ": "))
        << r.error();

    EXPECT_EQ(incarca_cu([]() -> std::expected<std::filesystem::path, std::string> {
                  return std::unexpected(std::string("cannot find the user's data folder"));
              }),
              Eroare("cannot find the user's data folder"));
}

TEST(Incarcare, InainteDeOriceIncarcare) {
    FolderTemporar f;
    BancSql b(f.cale);
    EXPECT_EQ(b.execute("SELECT 1"), Eroare(NEINCARCATA));
    EXPECT_EQ(b.select("SELECT 1"), Eroare(NEINCARCATA));
    EXPECT_EQ(b.apel("close", R"({"db":"sqlite:meruva-pos.db"})"), Eroare(NEINCARCATA));
    EXPECT_EQ(b.apel("close", "{}"), Rezultat(json::value(true)));
    EXPECT_TRUE(std::filesystem::is_empty(f.cale));
}

TEST(Incarcare, AltFisierInAcelasiFolderFaraMigrari) {
    FolderTemporar f;
    BancSql b(f.cale);
    const std::string alt = "sqlite:alt.db";
    ASSERT_EQ(b.incarca(alt), Rezultat(json::value(alt)));
    EXPECT_TRUE(std::filesystem::exists(f.cale / "alt.db"));
    EXPECT_EQ(b.select("SELECT name FROM sqlite_master", "[]", alt), Rezultat(J("[]")));
    EXPECT_EQ(b.select("PRAGMA journal_mode", "[]", alt),
              Rezultat(J(R"([{"journal_mode":"wal"}])")));
    EXPECT_EQ(b.select("SELECT 1", "[]"), Eroare(NEINCARCATA));
    // The other file took nothing of the pending list.
    ASSERT_TRUE(b.incarca());
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM _schema_migrations"),
              Rezultat(J(R"([{"n":4}])")));
}

TEST(Incarcare, TreiIncarcariDeodataAplicaMigrarileOData) {
    FolderTemporar f;
    BancSql b(f.cale);
    std::vector<std::future<Rezultat>> incarcari;
    for (int i = 0; i < 3; ++i) {
        incarcari.push_back(b.trimite("load", R"({"db":"sqlite:meruva-pos.db"})"));
    }
    // The one that answers first already finds the tables.
    incarcari[0].wait();
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM categorii"), Rezultat(J(R"([{"n":7}])")));
    for (auto& i : incarcari) EXPECT_EQ(i.get(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM _schema_migrations"),
              Rezultat(J(R"([{"n":4}])")));
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM produse"), Rezultat(J(R"([{"n":22}])")));
}

// The page's start-up sends its three loads at once on a computer that has no database yet;
// the race between them is narrow, so it is run many times on fresh folders.
TEST(Incarcare, TreiPrimeIncarcariDeodataReusescMereu) {
    for (int runda = 0; runda < 40; ++runda) {
        FolderTemporar f;
        BancSql b(f.cale);
        std::vector<std::future<Rezultat>> incarcari;
        for (int i = 0; i < 3; ++i) {
            incarcari.push_back(b.trimite("load", R"({"db":"sqlite:meruva-pos.db"})"));
        }
        for (auto& i : incarcari) {
            Rezultat r = i.get();
            ASSERT_TRUE(r) << "round " << runda << ": " << r.error();
            ASSERT_EQ(r, Rezultat(J("\"sqlite:meruva-pos.db\"")));
        }
        ASSERT_EQ(b.select("PRAGMA journal_mode"), Rezultat(J(R"([{"journal_mode":"wal"}])")));
    }
}

// A file not in WAL mode yet is put in it by the next load: an empty file, as a first load killed
// before it switched the file leaves it, or a file with tables made elsewhere.
TEST(Incarcare, UnFisierCareNuEraInWalIlPrimeste) {
    for (bool gol : {true, false}) {
        SCOPED_TRACE(gol ? "empty file" : "file in rollback-journal mode");
        FolderTemporar f;
        const auto fisier = f.cale / "meruva-pos.db";
        if (gol) {
            std::ofstream{fisier};
        } else {
            auto c = Conexiune::deschide(fisier, true);
            ASSERT_TRUE(c);
            ASSERT_TRUE(c->executa_tot("CREATE TABLE facut_altundeva (x)"));
        }
        ASSERT_EQ(Direct(fisier).select("PRAGMA journal_mode"),
                  J(R"([{"journal_mode":"delete"}])"));
        {
            BancSql b(f.cale);
            ASSERT_EQ(b.incarca(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
            EXPECT_EQ(b.select("PRAGMA journal_mode"), Rezultat(J(R"([{"journal_mode":"wal"}])")));
            EXPECT_EQ(b.select("SELECT count(*) AS n FROM _schema_migrations"),
                      Rezultat(J(R"([{"n":4}])")));
        }
        // A lasting property of the file.
        EXPECT_EQ(Direct(fisier).select("PRAGMA journal_mode"), J(R"([{"journal_mode":"wal"}])"));
    }
}

TEST(Inchidere, CuSiFaraDbApoiOIncarcareNoua) {
    FolderTemporar f;
    BancSql b(f.cale);
    const std::string alt = "sqlite:alt.db";
    ASSERT_TRUE(b.incarca());
    ASSERT_TRUE(b.incarca(alt));

    EXPECT_EQ(b.apel("close", R"({"db":"sqlite:alt.db"})"), Rezultat(json::value(true)));
    EXPECT_EQ(b.select("SELECT 1", "[]", alt), Eroare(POOL_INCHIS));
    EXPECT_EQ(b.select("SELECT 1 AS a"), Rezultat(J(R"([{"a":1}])")));

    EXPECT_EQ(b.apel("close", R"({"db":null})"), Rezultat(json::value(true)));
    EXPECT_EQ(b.execute("INSERT INTO setari VALUES ('a', 'b')"), Eroare(POOL_INCHIS));
    EXPECT_EQ(b.select("SELECT 1"), Eroare(POOL_INCHIS));
    // Closed pools stay known: closing them again is not "not loaded".
    EXPECT_EQ(b.apel("close", R"({"db":"sqlite:meruva-pos.db"})"), Rezultat(json::value(true)));
    EXPECT_EQ(b.apel("close", R"({"db":"sqlite:x.db"})"),
              Eroare("database sqlite:x.db not loaded"));

    ASSERT_EQ(b.incarca(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    EXPECT_EQ(b.execute("INSERT INTO setari VALUES ('a', 'b')"), Rezultat(J("[1,1]")));
    EXPECT_EQ(b.select("SELECT 1", "[]", alt), Eroare(POOL_INCHIS));
    // A load in place of an open pool leaves the data where it was.
    ASSERT_TRUE(b.incarca());
    EXPECT_EQ(b.select("SELECT valoare FROM setari"), Rezultat(J(R"([{"valoare":"b"}])")));
}

TEST(Inchidere, LaIesireFisiereleWalSiShmDispar) {
    FolderTemporar f;
    const auto fisier = f.cale / "meruva-pos.db";
    auto wal = fisier, shm = fisier;
    wal += "-wal";
    shm += "-shm";
    BancSql b(f.cale);
    ASSERT_TRUE(b.incarca());
    ASSERT_TRUE(b.incarca());  // the replaced pool's connections are closed too
    ASSERT_EQ(b.execute("INSERT INTO setari (cheie, valoare) VALUES ($1, $2)", R"(["k", "v"])"),
              Rezultat(J("[1,1]")));
    EXPECT_TRUE(std::filesystem::exists(wal));
    EXPECT_TRUE(std::filesystem::exists(shm));

    auto tarzie = b.trimite("select", BancSql::cerere(URL, "SELECT count(*) AS n FROM mese", "[]"));
    b.inchide();
    EXPECT_EQ(tarzie.get(), Rezultat(J(R"([{"n":14}])")));  // handed over before the exit
    EXPECT_FALSE(std::filesystem::exists(wal));
    EXPECT_FALSE(std::filesystem::exists(shm));
    EXPECT_EQ(Direct(fisier).select("SELECT valoare FROM setari"), J(R"([{"valoare":"v"}])"));
    EXPECT_EQ(b.select("SELECT 1"), Eroare(POOL_INCHIS));
    EXPECT_EQ(b.incarca(), Eroare(POOL_INCHIS));
}

TEST(Concurenta, RaspunsulVinePeUnFirAlStratului) {
    FolderTemporar f;
    BancSql b(f.cale);
    ASSERT_TRUE(b.incarca());
    // A plugin without a dispatcher, to see the thread that answers.
    auto sql = std::make_shared<PluginSql>(
        [&]() -> std::expected<std::filesystem::path, std::string> { return f.cale; }, standard());
    for (const char* cmd : {"load", "select", "close"}) {
        std::promise<std::thread::id> fir;
        sql->invoca(cmd, J(BancSql::cerere(URL, "SELECT 1", "[]")).as_object(), [&](Rezultat r) {
            EXPECT_TRUE(r) << cmd << ": " << r.error();
            fir.set_value(std::this_thread::get_id());
        });
        EXPECT_NE(fir.get_future().get(), std::this_thread::get_id()) << cmd;
    }
}

// A writer of the test's own holds the write lock, so that a write through the layer waits on
// its connection.
struct Blocaj {
    Direct d;
    explicit Blocaj(const FolderTemporar& f) : d(f.cale / "meruva-pos.db") {
        d.exec("BEGIN IMMEDIATE");
    }
    void elibereaza() { d.exec("COMMIT"); }
};

// A write sent through the layer while the writer of the test holds the lock, left waiting on
// its connection.
std::future<Rezultat> scriere_in_asteptare(BancSql& b) {
    auto scriere =
        b.trimite("execute", BancSql::cerere(URL, "INSERT INTO setari VALUES ('a', 'b')", "[]"));
    std::this_thread::sleep_for(100ms);
    return scriere;
}

// Two connections, the first busy with a write that waits for the test's writer.
class ConcurentaCuScriere : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(b.incarca());
        blocaj.emplace(f);
        scriere = scriere_in_asteptare(b);
        ASSERT_FALSE(gata(scriere));
    }
    FolderTemporar f;
    BancSql b{f.cale, standard(), OptiuniSql{.fire = 4, .bazin = {.marime = 2}}};
    std::optional<Blocaj> blocaj;
    std::future<Rezultat> scriere;
};

TEST_F(ConcurentaCuScriere, ApeluriSuprapusePeConexiuniDiferite) {
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM mese"), Rezultat(J(R"([{"n":14}])")));
    EXPECT_FALSE(gata(scriere));
    blocaj->elibereaza();
    EXPECT_EQ(scriere.get(), Rezultat(J("[1,1]")));
}

// A load waits for the statements under way before it stores its pool; statements sent while it
// waits come after the store, so a stream of reads cannot keep a load out.
TEST_F(ConcurentaCuScriere, InstructiunileVenitePeCandOIncarcareAsteaptaVinDupaEa) {
    auto incarcare = b.trimite("load", R"({"db":"sqlite:meruva-pos.db"})");
    std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(gata(incarcare)) << "the load stored its pool under a running statement";

    auto citire = b.trimite("select", BancSql::cerere(URL, "SELECT 1 AS a", "[]"));
    EXPECT_NE(citire.wait_for(300ms), std::future_status::ready);
    EXPECT_FALSE(gata(incarcare));

    blocaj->elibereaza();
    EXPECT_EQ(scriere.get(), Rezultat(J("[1,1]")));
    EXPECT_EQ(incarcare.get(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    EXPECT_EQ(citire.get(), Rezultat(J(R"([{"a":1}])")));
}

TEST(Concurenta, PoolOcupatExpiraApoiScriereaIaEroareaDeBlocare) {
    FolderTemporar f;
    BancSql b(f.cale, standard(),
              OptiuniSql{.fire = 4, .bazin = {.marime = 1, .asteptare = 200ms}});
    ASSERT_TRUE(b.incarca());
    Blocaj blocaj(f);
    const auto inceput = Ceas::now();
    auto scriere = scriere_in_asteptare(b);
    ASSERT_FALSE(gata(scriere));

    const auto cerere = Ceas::now();
    EXPECT_EQ(b.select("SELECT 1"), Eroare("pool timed out while waiting for an open connection"));
    const auto asteptat = Ceas::now() - cerere;
    EXPECT_GE(asteptat, 190ms);
    EXPECT_LT(asteptat, 60s) << "only a wait that never gives up comes near this";

    // The write gives up after SQLite's 5 s busy time-out, and its connection comes back.
    EXPECT_EQ(scriere.get(), Eroare("error returned from database: (code: 5) database is locked"));
    const auto total = Ceas::now() - inceput;
    EXPECT_GE(total, 4900ms);
    EXPECT_LT(total, 60s) << "only a write that never gives up comes near this";
    blocaj.elibereaza();
    EXPECT_EQ(b.execute("INSERT INTO setari VALUES ('a', 'b')"), Rezultat(J("[1,1]")));
}

// Every call runs in autocommit mode: a transaction that a statement opens ends with its call, so
// that what later calls write on that connection is committed and no lock is kept.
TEST(Tranzactii, OTranzactieDeschisaDeUnApelNuTreceLaUrmatorul) {
    for (const char* deschide : {"BEGIN", "BEGIN IMMEDIATE", "SAVEPOINT s"}) {
        SCOPED_TRACE(deschide);
        FolderTemporar f;
        // One connection: every call gets the one the previous call used.
        BancSql b(f.cale, standard(), OptiuniSql{.fire = 2, .bazin = {.marime = 1}});
        ASSERT_TRUE(b.incarca());
        ASSERT_TRUE(b.execute(deschide));
        ASSERT_EQ(b.execute("INSERT INTO setari VALUES ('a', 'b')"), Rezultat(J("[1,1]")));
        Direct d(f.cale / "meruva-pos.db");
        EXPECT_EQ(d.select("SELECT count(*) AS n FROM setari"), J(R"([{"n":1}])"));
        // A failed statement on the same connection leaves nothing open either.
        ASSERT_TRUE(b.execute(deschide));
        ASSERT_FALSE(b.execute("INSERT INTO setari VALUES ('a', 'c')"));
        d.exec("INSERT INTO setari VALUES ('x', 'y')");
        EXPECT_EQ(b.select("SELECT count(*) AS n FROM setari"), Rezultat(J(R"([{"n":2}])")));
        b.inchide();
    }
}

}  // namespace
}  // namespace meruva::test
