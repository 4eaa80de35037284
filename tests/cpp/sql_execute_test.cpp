// What execute answers and stores: the counts of the statements it ran, and a text of several
// statements run as one step, all of it or none of it.
#include <memory>
#include <vector>

#include "sql_banc.hpp"

namespace meruva::test {
namespace {

using namespace std::string_literals;

const char* const PAS_FARA_TRANZACTII =
    "a query of several statements runs as one transaction: it cannot begin, end or roll back a "
    "transaction or a savepoint";

class Executare : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(b.incarca());
        ASSERT_TRUE(b.execute("DELETE FROM setari"));
    }
    json::value setari() {
        return b.select("SELECT cheie, valoare FROM setari ORDER BY cheie").value();
    }
    FolderTemporar f;
    BancSql b{f.cale};
};

TEST_F(Executare, ZeroRanduriPentruOInstructiuneCareNuASchimbatNimic) {
    ASSERT_EQ(b.execute("INSERT INTO setari (cheie, valoare) VALUES ('a', '1'), ('b', '2')"),
              Rezultat(J("[2,2]")));
    struct Caz {
        const char* query;
        const char* raspuns;
    } cazuri[] = {
        {"", "[0,2]"},
        {"  ;; -- nimic\n /* nici aici */", "[0,2]"},
        {"SELECT * FROM setari", "[0,2]"},
        {"UPDATE setari SET valoare = 'x' WHERE cheie = 'nu-i'", "[0,2]"},
        {"CREATE TABLE t (x)", "[0,2]"},
        {"PRAGMA user_version", "[0,2]"},
        {"UPDATE setari SET valoare = 'x'", "[2,2]"},
        {"SELECT 1", "[0,2]"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(b.execute(c.query), Rezultat(J(c.raspuns))) << c.query;
}

TEST_F(Executare, RandurileUnuiTriggerNuSeNumara) {
    ASSERT_TRUE(
        b.execute("CREATE TRIGGER dublu AFTER INSERT ON setari WHEN NEW.cheie = 'a' BEGIN "
                  "INSERT INTO setari (cheie, valoare) VALUES ('copie', NEW.valoare); END"));
    EXPECT_EQ(b.execute("INSERT INTO setari (cheie, valoare) VALUES ('a', '1')"),
              Rezultat(J("[1,1]")));
    EXPECT_EQ(b.execute("UPDATE setari SET valoare = '2' WHERE cheie = 'niciuna'"),
              Rezultat(J("[0,1]")));
}

TEST_F(Executare, MaiMulteInstructiuniRuleazaToateInOrdine) {
    // Each statement takes its own numbers from the one list; a plain "?" goes on counting.
    EXPECT_EQ(b.execute("INSERT INTO setari (cheie, valoare) VALUES ($1, $2);\n"
                        "INSERT INTO setari (cheie, valoare) VALUES ($3, $1);\n"
                        "UPDATE setari SET valoare = valoare || '!' WHERE cheie = $1;",
                        R"(["a", "x", "b"])"),
              Rezultat(J("[3,2]")));
    EXPECT_EQ(setari(), J(R"([{"cheie":"a","valoare":"x!"},{"cheie":"b","valoare":"a"}])"));

    EXPECT_EQ(b.execute("INSERT INTO setari VALUES (?, ?); INSERT INTO setari VALUES (?, ?)",
                        R"(["c", "1", "d", "2"])"),
              Rezultat(J("[2,4]")));
    EXPECT_EQ(b.select("SELECT valoare FROM setari WHERE cheie IN ('c', 'd') ORDER BY cheie"),
              Rezultat(J(R"([{"valoare":"1"},{"valoare":"2"}])")));

    // A statement sees what the ones before it made, even a table created there.
    EXPECT_EQ(b.execute("CREATE TABLE t (x); INSERT INTO t VALUES ($1); INSERT INTO t VALUES ($1)",
                        "[7]"),
              Rezultat(J("[2,2]")));
    EXPECT_EQ(b.select("SELECT COUNT(*) AS n FROM t"), Rezultat(J(R"([{"n":2}])")));

    // The same text again runs all of it again.
    const char* doua =
        "UPDATE setari SET valoare = $1 WHERE cheie = 'a'; "
        "UPDATE setari SET valoare = $1 WHERE cheie = 'b'";
    for (const char* v : {R"(["p"])", R"(["q"])"}) {
        EXPECT_EQ(b.execute(doua, v), Rezultat(J("[2,2]")));
        EXPECT_EQ(b.select("SELECT COUNT(DISTINCT valoare) AS n FROM setari WHERE cheie IN "
                           "('a', 'b')"),
                  Rezultat(J(R"([{"n":1}])")));
    }
}

TEST_F(Executare, PrimaEsuareAnuleazaTotulSiIiDaTextul) {
    ASSERT_TRUE(b.execute("INSERT INTO setari (cheie, valoare) VALUES ('a', '1')"));
    ASSERT_TRUE(
        b.execute("CREATE TRIGGER oprit BEFORE INSERT ON setari WHEN NEW.cheie = 'stop' "
                  "BEGIN SELECT RAISE(ABORT, 'oprit aici'); END"));
    const std::string inainte = json::serialize(setari());
    struct Caz {
        const char* query;
        const char* eroare;
    } cazuri[] = {
        {"UPDATE setari SET valoare = '2'; INSERT INTO setari VALUES ('stop', '');"
         "INSERT INTO setari VALUES ('z', '')",
         "error returned from database: (code: 1811) oprit aici"},
        {"INSERT INTO setari VALUES ('b', ''); INSERT INTO setari VALUES ('a', '')",
         "error returned from database: (code: 1555) UNIQUE constraint failed: setari.cheie"},
        {"INSERT INTO setari VALUES ('b', ''); INSERT INTO nu_exista VALUES (1)",
         "error returned from database: (code: 1) no such table: nu_exista"},
        {"DELETE FROM setari; SELECT $x",
         "encountered unexpected or invalid data: parameters "
         "with non-integer names are not currently supported: x"},
        {"DELETE FROM setari; BEGIN", PAS_FARA_TRANZACTII},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.execute(c.query), Eroare(c.eroare)) << c.query;
        EXPECT_EQ(json::serialize(setari()), inainte) << c.query;
    }
    // Nothing stays open on the connection: the next write goes through, and so does another
    // connection's.
    EXPECT_EQ(b.execute("INSERT INTO setari VALUES ('b', '2')"), Rezultat(J("[1,2]")));
    Direct d(f.cale / "meruva-pos.db");
    d.exec("INSERT INTO setari VALUES ('c', '3')");
    EXPECT_EQ(b.select("SELECT COUNT(*) AS n FROM setari"), Rezultat(J(R"([{"n":3}])")));
}

// A step is one transaction from its first statement to its last: none of its statements can
// end it, roll it back or open one of its own, so a failure after any of them undoes them all.
TEST_F(Executare, UnPasNuPoateIesiDinTranzactiaSa) {
    ASSERT_EQ(b.select("SELECT count(*) AS n FROM comenzi"), Rezultat(J(R"([{"n":0}])")));
    const char* cazuri[] = {
        "INSERT INTO setari VALUES ('k1', ''); COMMIT; INSERT INTO comenzi (masa_id) VALUES (999)",
        "INSERT INTO setari VALUES ('n1', ''); END; INSERT INTO setari VALUES ('n2', '')",
        "INSERT INTO setari VALUES ('r1', ''); ROLLBACK; INSERT INTO setari VALUES ('r2', '')",
        "COMMIT; INSERT INTO setari VALUES ('c1', '')",
        "INSERT INTO comenzi (masa_id) VALUES (1); END TRANSACTION",
        "SAVEPOINT s; INSERT INTO setari VALUES ('s1', ''); RELEASE s",
        "INSERT INTO setari VALUES ('s2', ''); SAVEPOINT s; ROLLBACK TO s",
    };
    for (const char* q : cazuri) {
        EXPECT_EQ(b.execute(q), Eroare(PAS_FARA_TRANZACTII)) << q;
        EXPECT_EQ(setari(), J("[]")) << q;
        EXPECT_EQ(b.select("SELECT count(*) AS n FROM comenzi"), Rezultat(J(R"([{"n":0}])"))) << q;
    }
    // Nothing was left open: another connection writes at once, and the layer sees it.
    Direct d(f.cale / "meruva-pos.db");
    d.exec("INSERT INTO setari VALUES ('d', '1')");
    EXPECT_EQ(setari(), J(R"([{"cheie":"d","valoare":"1"}])"));
}

// SQLite stops reading a text at a NUL byte and gives the rest back as the text still to run;
// the call is refused before anything runs, and the connection serves the next one.
TEST(OctetNul, ApelulEsteRefuzatSiUrmatorulRaspunde) {
    struct Caz {
        const char* cmd;
        std::string query;
    } cazuri[] = {
        {"execute", "INSERT INTO setari VALUES ('a', '1');\0INSERT INTO setari VALUES ('b', '2')"s},
        {"execute", "INSERT INTO setari VALUES ('a', '1')\0"s},
        {"execute", "\0"s},
        {"select", "\0SELECT 1"s},
        {"select", "-- nimic\n\0SELECT 1"s},
        {"select", "SELECT cheie FROM setari\0 WHERE 0"s},
    };
    // A bench per case, all sent at once, so that each call that never answers shows.
    struct Apel {
        std::unique_ptr<FolderTemporar> f = std::make_unique<FolderTemporar>();
        std::unique_ptr<BancSql> b = std::make_unique<BancSql>(f->cale);
        std::future<Rezultat> raspuns;
    };
    std::vector<Apel> apeluri(std::size(cazuri));
    for (std::size_t i = 0; i < apeluri.size(); ++i) {
        ASSERT_TRUE(apeluri[i].b->incarca());
        apeluri[i].raspuns =
            apeluri[i].b->trimite(cazuri[i].cmd, BancSql::cerere(URL, cazuri[i].query, "[]"));
    }
    const std::string numarare = BancSql::cerere(URL, "SELECT count(*) AS n FROM setari", "[]");
    const auto termen = termen_raspuns();
    for (std::size_t i = 0; i < apeluri.size(); ++i) {
        const Caz& c = cazuri[i];
        Apel& a = apeluri[i];
        auto r = raspuns_sigur(std::move(a.raspuns), termen);
        std::optional<Rezultat> dupa;
        if (r) dupa = raspuns_sigur(a.b->trimite("select", numarare), termen_raspuns());
        if (!dupa) {
            // Left running: closing it would wait for the call that never ends.
            (void)a.b.release();
            (void)a.f.release();
            ADD_FAILURE() << c.cmd << " with a NUL byte, case " << i << ": no answer";
            continue;
        }
        EXPECT_EQ(*r, Eroare("a query cannot hold a NUL byte")) << c.cmd << " case " << i;
        EXPECT_EQ(*dupa, Rezultat(J(R"([{"n":0}])"))) << c.cmd << " case " << i;
    }
}

TEST_F(Executare, UnSelectRuleazaOSinguraInstructiune) {
    EXPECT_EQ(b.select("SELECT 1 AS a; -- gata\n"), Rezultat(J(R"([{"a":1}])")));
    EXPECT_EQ(b.select("SELECT 1 AS a; SELECT 2 AS b"),
              Eroare("a select runs one statement; the query holds more"));
    EXPECT_EQ(b.select("INSERT INTO setari VALUES ('a', '1'); SELECT 1"),
              Eroare("a select runs one statement; the query holds more"));
    EXPECT_EQ(setari(), J("[]"));
    EXPECT_EQ(b.select(""), Rezultat(J("[]")));
}

}  // namespace
}  // namespace meruva::test
