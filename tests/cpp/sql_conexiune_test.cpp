// A call leaves its pooled connection as the layer set it up: the page's statements cannot change
// the connection's settings, attach a database or create temporary objects, all of which would
// outlive the call on that connection, nor reach outside the database through a function. What the
// page and its tests read stays open to them.
#include "sql/pool.hpp"
#include "sql_banc.hpp"

namespace meruva::test {
namespace {

const char* const TEMPORARE = "a query cannot create temporary tables, indexes, views or triggers";
const char* const ATASARE = "a query cannot attach or detach a database";

class StareConexiune : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(b.incarca()); }
    FolderTemporar f;
    // One connection: every call gets the one the call before it used.
    BancSql b{f.cale, standard(), OptiuniSql{.fire = 2, .bazin = {.marime = 1}}};
};

TEST_F(StareConexiune, CheileStraineRamanImpuse) {
    const std::string orfana = "INSERT INTO comenzi (masa_id) VALUES (999)";
    const Rezultat cheie_straina =
        Eroare("error returned from database: (code: 787) FOREIGN KEY constraint failed");
    const std::string refuz = "a query cannot set PRAGMA foreign_keys";
    const std::string oprite[] = {"PRAGMA foreign_keys=OFF", "PRAGMA main.foreign_keys = 0",
                                  "pragma foreign_keys(false)"};
    for (const std::string& q : oprite) {
        EXPECT_EQ(b.execute(q), Eroare(refuz)) << q;
        EXPECT_EQ(b.select(q), Eroare(refuz)) << q;
        EXPECT_EQ(b.execute(q + "; " + orfana), Eroare(refuz)) << q;
        EXPECT_EQ(b.execute("INSERT INTO setari VALUES ('a', ''); " + q), Eroare(refuz)) << q;
        for (int apel = 0; apel < 2; ++apel) EXPECT_EQ(b.execute(orfana), cheie_straina) << q;
    }
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM setari"), Rezultat(J(R"([{"n":0}])")));
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM comenzi"), Rezultat(J(R"([{"n":0}])")));
    EXPECT_EQ(b.select("PRAGMA foreign_keys"), Rezultat(J(R"([{"foreign_keys":1}])")));
}

TEST_F(StareConexiune, SetarileSiBazeleEiRaman) {
    const char* const citiri[] = {
        "PRAGMA synchronous",
        "PRAGMA query_only",
        "PRAGMA journal_mode",
        "PRAGMA busy_timeout",
        "PRAGMA user_version",
        "PRAGMA recursive_triggers",
        "SELECT name FROM pragma_database_list WHERE name NOT IN ('main', 'temp')",
        "SELECT count(*) AS n FROM temp.sqlite_master",
    };
    auto citeste = [&] {
        json::array toate;
        for (const char* q : citiri) toate.push_back(b.select(q).value());
        return toate;
    };
    const json::array inainte = citeste();
    EXPECT_EQ(inainte[0], J(R"([{"synchronous":2}])"));
    EXPECT_EQ(inainte[3], J(R"([{"timeout":5000}])"));

    struct Caz {
        const char* query;
        const char* refuz;
    } cazuri[] = {
        {"PRAGMA synchronous = OFF", "a query cannot set PRAGMA synchronous"},
        {"PRAGMA query_only = 1", "a query cannot set PRAGMA query_only"},
        {"PRAGMA journal_mode = DELETE", "a query cannot set PRAGMA journal_mode"},
        {"PRAGMA busy_timeout = 0", "a query cannot set PRAGMA busy_timeout"},
        {"PRAGMA user_version = 3", "a query cannot set PRAGMA user_version"},
        {"PRAGMA recursive_triggers = ON", "a query cannot set PRAGMA recursive_triggers"},
        {"ATTACH ':memory:' AS alta", ATASARE},
        {"DETACH alta", ATASARE},
        {"CREATE TEMP TABLE t (x)", TEMPORARE},
        {"CREATE TABLE temp.t (x)", TEMPORARE},
        {"CREATE TEMPORARY VIEW v AS SELECT 1", TEMPORARE},
        {"CREATE TEMP TRIGGER golire AFTER INSERT ON setari BEGIN DELETE FROM setari; END",
         TEMPORARE},
        {"CREATE TRIGGER temp.golire AFTER INSERT ON main.setari BEGIN DELETE FROM setari; END",
         TEMPORARE},
        {"CREATE TRIGGER \"temp\".golire AFTER INSERT ON setari BEGIN DELETE FROM setari; END",
         TEMPORARE},
        {"CREATE TRIGGER TEMP.golire BEFORE DELETE ON setari BEGIN SELECT 1; END", TEMPORARE},
        {"CREATE VIEW Temp.v AS SELECT 1", TEMPORARE},
        {"CREATE VIRTUAL TABLE temp.f USING fts3(x)", TEMPORARE},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.execute(c.query), Eroare(c.refuz)) << c.query;
        EXPECT_EQ(b.select(c.query), Eroare(c.refuz)) << c.query;
    }
    EXPECT_EQ(citeste(), inainte);
    // No trigger of the connection's own runs behind a later call.
    EXPECT_EQ(b.execute("INSERT INTO setari VALUES ('a', '1')"), Rezultat(J("[1,1]")));
    EXPECT_EQ(b.select("SELECT cheie FROM setari"), Rezultat(J(R"([{"cheie":"a"}])")));
}

TEST_F(StareConexiune, CitirileRamanPermise) {
    struct Caz {
        const char* query;
        const char* randuri;
    } cazuri[] = {
        {"PRAGMA foreign_keys", R"([{"foreign_keys":1}])"},
        {"SELECT name FROM pragma_table_info('setari') ORDER BY cid",
         R"([{"name":"cheie"},{"name":"valoare"}])"},
        {"SELECT count(*) AS n FROM pragma_table_info('setari')", R"([{"n":2}])"},
        {"PRAGMA TABLE_INFO(setari)",
         R"([{"cid":0,"name":"cheie","type":"TEXT","notnull":0,"dflt_value":null,"pk":1},)"
         R"({"cid":1,"name":"valoare","type":"TEXT","notnull":1,"dflt_value":null,"pk":0}])"},
        {"PRAGMA foreign_key_check(comenzi)", "[]"},
        {"PRAGMA quick_check", R"([{"quick_check":"ok"}])"},
        {"PRAGMA integrity_check(1)", R"([{"integrity_check":"ok"}])"},
        {"SELECT count(*) AS n FROM pragma_index_list('comenzi_linii') WHERE name = 'x'",
         R"([{"n":0}])"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(b.select(c.query), Rezultat(J(c.randuri))) << c.query;
    // The page's statements that change the schema of the file itself still run.
    EXPECT_TRUE(b.execute("CREATE INDEX IF NOT EXISTS idx_proba ON setari (valoare)"));
    EXPECT_TRUE(b.execute("DROP INDEX idx_proba"));
}

// A temporary trigger made on one pooled connection would fire behind the page's later writes on
// that connection only. Each connection of the pool is held at once, so that every one of them
// meets every spelling.
TEST(StareConexiuniBazin, NiciunTriggerTemporarPeNicioConexiune) {
    FolderTemporar f;
    {
        BancSql b{f.cale};
        ASSERT_TRUE(b.incarca());
        ASSERT_TRUE(b.execute("INSERT INTO setari VALUES ('folder_bon_fiscal', '/bonuri')"));
        b.inchide();
    }
    constexpr std::size_t CONEXIUNI = 3;
    auto bazin = BazinConexiuni::deschide(f.cale / "meruva-pos.db", {.marime = CONEXIUNI}).value();
    const char* const stergere =
        " AFTER INSERT ON main.setari BEGIN DELETE FROM setari WHERE cheie = 'folder_bon_fiscal'; "
        "END";
    const std::string incercari[] = {
        std::string("CREATE TRIGGER temp.golire") + stergere,
        std::string("CREATE TRIGGER \"temp\".golire") + stergere,
        std::string("CREATE TRIGGER TEMP.golire") + stergere,
    };
    // The page's settings save, alone and as a step of several.
    const std::string salvare = "INSERT OR REPLACE INTO setari (cheie, valoare) VALUES ($1, $2)";
    const std::string pas =
        salvare + ";\nINSERT OR REPLACE INTO setari (cheie, valoare) VALUES ($3, $4)";
    const json::array valori{"imprimanta_note_adresa", "127.0.0.1:9100"};
    const json::array valori_pas{"imprimanta_note_adresa", "127.0.0.1:9100",
                                 "imprimanta_bucatarie_adresa", "127.0.0.1:9101"};

    std::vector<BazinConexiuni::Imprumut> tinute;
    for (std::size_t i = 0; i < CONEXIUNI; ++i) tinute.push_back(bazin->ia().value());
    for (auto& c : tinute) {
        for (const std::string& q : incercari) {
            EXPECT_EQ(ruleaza_execute(*c, q, {}), Eroare(TEMPORARE)) << q;
        }
    }
    for (auto& c : tinute) {
        ASSERT_TRUE(ruleaza_execute(*c, salvare, valori));
        ASSERT_TRUE(ruleaza_execute(*c, pas, valori_pas));
        auto folder =
            ruleaza_select(*c, "SELECT valoare FROM setari WHERE cheie = 'folder_bon_fiscal'", {});
        ASSERT_TRUE(folder) << folder.error();
        EXPECT_EQ(*folder, J(R"([{"valoare":"/bonuri"}])"));
    }
}

// fts3_tokenizer takes a tokenizer's address from SQL and gives one out: an address written in by
// the page is called as code by the next fts3 table. Refused in every form, whatever the case of
// its name, while the tokenizers themselves still work and the host answers on.
TEST_F(StareConexiune, FunctiileCeIesDinBazaSuntRefuzate) {
    const std::string tokenizer = "a query cannot call the function fts3_tokenizer";
    struct Caz {
        const char* query;
        const char* valori;
        std::string refuz;
    } cazuri[] = {
        {"SELECT fts3_tokenizer('simple', x'4141414141414141'); "
         "CREATE VIRTUAL TABLE f USING fts3(x, tokenize=simple)",
         "[]", tokenizer},
        {"SELECT fts3_tokenizer('simple', $1)", R"(["AAAAAAAA"])", tokenizer},
        {"SELECT hex(FTS3_Tokenizer('simple')) AS adresa", "[]", tokenizer},
        {"SELECT load_extension('/nu/exista')", "[]",
         "a query cannot call the function load_extension"},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.execute(c.query, c.valori), Eroare(c.refuz)) << c.query;
        EXPECT_EQ(b.select(c.query, c.valori), Eroare(c.refuz)) << c.query;
    }
    EXPECT_EQ(b.select("PRAGMA foreign_keys"), Rezultat(J(R"([{"foreign_keys":1}])")));
    EXPECT_EQ(b.select("PRAGMA journal_mode"), Rezultat(J(R"([{"journal_mode":"wal"}])")));

    ASSERT_TRUE(b.execute("CREATE VIRTUAL TABLE f USING fts3(x, tokenize=simple)"));
    EXPECT_EQ(b.execute("INSERT INTO f VALUES ('ciorba de burta')"), Rezultat(J("[1,1]")));
    EXPECT_EQ(b.select("SELECT x FROM f WHERE f MATCH 'burta'"),
              Rezultat(J(R"([{"x":"ciorba de burta"}])")));
    // A virtual table's own tables are the module's to write: rows written there by hand would
    // hand it a broken index to read.
    EXPECT_EQ(b.execute("UPDATE f_segdir SET root = x'00ff'"),
              Eroare("error returned from database: (code: 1) table f_segdir may not be modified"));
    EXPECT_EQ(b.select("SELECT x FROM f WHERE f MATCH 'burta'"),
              Rezultat(J(R"([{"x":"ciorba de burta"}])")));
}

}  // namespace
}  // namespace meruva::test
