// What execute answers and stores: the counts of the statements it ran, and a text of several
// statements run as one step, all of it or none of it.
#include "sql_banc.hpp"

namespace meruva::test {
namespace {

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
        {"PRAGMA user_version = 3", "[0,2]"},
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
        {"DELETE FROM setari; BEGIN",
         "error returned from database: (code: 1) cannot start a transaction within a "
         "transaction"},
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
