// How the page's values bind to a statement and how result rows come back.
#include "sql/rows.hpp"
#include "sql_banc.hpp"

namespace meruva::test {
namespace {

// Each test gets its own temporary folder and bench, so rows written by one test never reach the
// next. `f` is declared before `b`, so the folder exists when the bench is built, and the bench is
// destroyed before the folder is removed.
class Legare : public ::testing::Test {
  protected:
    // Loads the database through the plugin, which applies the pending migrations from
    // `standard()`. Every later select and execute relies on those tables, so a failed load stops
    // the test here.
    void SetUp() override { ASSERT_TRUE(b.incarca()); }
    FolderTemporar f;
    BancSql b{f.cale};
};

TEST_F(Legare, TabelaLegarilor) {
    struct Caz {
        const char* query;
        const char* valori;
        // Whole numbers from the page come back as REAL. For example, `[1, "x"]` bound to `$2 AS
        // a, $1 AS b` gives a = "x" and b = 1.0.
        const char* randuri;  // JSON text; a number with a point is a REAL
    } cazuri[] = {
        {"SELECT $2 AS a, $1 AS b", R"([1, "x"])", R"([{"a":"x","b":1.0}])"},
        {"SELECT $1 AS a, $1 AS b, typeof($1) AS t", R"(["v"])",
         R"([{"a":"v","b":"v","t":"text"}])"},
        {"SELECT id, nume FROM produse WHERE id = $1", "[5]",
         R"([{"id":5,"nume":"Paste Carbonara"}])"},
        {"SELECT $1 AS v, typeof($1) AS t", "[true]", R"([{"v":"true","t":"text"}])"},
        {"SELECT $1 AS v", "[false]", R"([{"v":"false"}])"},
        {"SELECT $1 AS v, typeof($1) AS t", "[5]", R"([{"v":5.0,"t":"real"}])"},
        {"SELECT $1 AS v", "[-1.5]", R"([{"v":-1.5}])"},
        {"SELECT $1 AS v", "[18446744073709551615]", R"([{"v":1.8446744073709552E19}])"},
        {"SELECT $1 AS v, typeof($1) AS t", "[null]", R"([{"v":null,"t":"null"}])"},
        {"SELECT $1 AS v", R"([[1, "a", {"k": null}]])", R"([{"v":"[1,\"a\",{\"k\":null}]"}])"},
        {"SELECT $1 AS v", R"([{"b": 2, "a": [true]}])", R"([{"v":"{\"b\":2,\"a\":[true]}"}])"},
        {"SELECT $1 AS v", R"(["ăîșț — …"])", R"([{"v":"ăîșț — …"}])"},
        {"SELECT ? AS a, ? AS b", R"(["x", "y"])", R"([{"a":"x","b":"y"}])"},
        {"SELECT ?2 AS a, ?1 AS b", R"(["x", "y"])", R"([{"a":"y","b":"x"}])"},
        {"SELECT $1 AS a", R"([1, 2, 3])", R"([{"a":1.0}])"},
        // From the first parameter without a value on, SQLite reads NULL.
        {"SELECT $1 AS a, $2 AS b", "[7]", R"([{"a":7.0,"b":null}])"},
        {"SELECT $3 AS a, $1 AS b", "[7]", R"([{"a":null,"b":null}])"},
        {"SELECT $1 AS a", "[]", R"([{"a":null}])"},
        {"SELECT 'x' AS a -- $abc :x", "[]", R"([{"a":"x"}])"},
    };
    // Each case compares the whole answer, rows or error, with the expected JSON. The query text
    // names the failing case.
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.select(c.query, c.valori), Rezultat(J(c.randuri))) << c.query;
    }
}

// Connections keep their prepared statements from one call to the next.
TEST_F(Legare, AcelasiTextDinNouNuPastreazaNimicDinApelulTrecut) {
    // The same text is sent three times with fewer values each time. Parameters left without a
    // value read NULL instead of keeping the previous call's values, so `[7]` gives b = null.
    const char* q = "SELECT $1 AS a, $2 AS b";
    EXPECT_EQ(b.select(q, R"(["x", "y"])"), Rezultat(J(R"([{"a":"x","b":"y"}])")));
    EXPECT_EQ(b.select(q, "[7]"), Rezultat(J(R"([{"a":7.0,"b":null}])")));
    EXPECT_EQ(b.select(q, "[]"), Rezultat(J(R"([{"a":null,"b":null}])")));

    const char* scrie = "INSERT INTO setari (cheie, valoare) VALUES ($1, $2)";
    // Execute answers with rows affected and then the last inserted id. The empty table's first
    // insert gives `[1,1]`, the duplicate key is refused with SQLite's extended code, and the next
    // insert reports id 2.
    EXPECT_EQ(b.execute(scrie, R"(["k", "v"])"), Rezultat(J("[1,1]")));
    EXPECT_EQ(b.execute(scrie, R"(["k", "w"])"),
              Eroare("error returned from database: (code: 1555) UNIQUE constraint failed: "
                     "setari.cheie"));
    EXPECT_EQ(b.execute(scrie, R"(["l", "w"])"), Rezultat(J("[1,2]")));

    // The schema changes under a kept statement: it is prepared again, with the new column.
    const char* toate = "SELECT * FROM setari WHERE cheie = $1";
    EXPECT_EQ(b.select(toate, R"(["k"])"), Rezultat(J(R"([{"cheie":"k","valoare":"v"}])")));
    // Adding a column changes the schema under the statement kept for `toate`. The following
    // select must show the new column, with its default value 3.
    ASSERT_TRUE(b.execute("ALTER TABLE setari ADD COLUMN nou INTEGER DEFAULT 3"));
    EXPECT_EQ(b.select(toate, R"(["k"])"), Rezultat(J(R"([{"cheie":"k","valoare":"v","nou":3}])")));
}

// The message is the same for select and execute. In `$9, :dupa` the second parameter is reported
// although the first is numeric. In `$1, $2x` only the malformed name `2x` is quoted.
TEST_F(Legare, ParametriCuNumeSuntRefuzati) {
    const std::string fel = "encountered unexpected or invalid data: ";
    struct Caz {
        const char* query;
        std::string text;
    } cazuri[] = {
        {"SELECT :x", fel + "unsupported SQL parameter format: :x"},
        {"SELECT @x", fel + "unsupported SQL parameter format: @x"},
        {"SELECT $abc", fel + "parameters with non-integer names are not currently supported: abc"},
        {"SELECT $1, $2x",
         fel + "parameters with non-integer names are not currently supported: 2x"},
        {"SELECT $9, :dupa", fel + "unsupported SQL parameter format: :dupa"},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.select(c.query, "[1]"), Eroare(c.text)) << c.query;
        EXPECT_EQ(b.execute(c.query, "[1]"), Eroare(c.text)) << c.query;
    }
}

// Stored values convert as follows: integers stay integers, blobs become arrays of byte values,
// and infinities become null. Bad UTF-8 in text becomes U+FFFD. A repeated column name keeps the
// last value. A column without AS is named by its expression text. A query holding only a comment
// gives no rows.
TEST_F(Legare, TabelaConversiilor) {
    struct Caz {
        const char* query;
        const char* randuri;
    } cazuri[] = {
        {"SELECT 1 AS v", R"([{"v":1}])"},
        {"SELECT 1.5 AS v", R"([{"v":1.5}])"},
        {"SELECT NULL AS v", R"([{"v":null}])"},
        {"SELECT x'00FF' AS v", R"([{"v":[0,255]}])"},
        {"SELECT x'' AS v", R"([{"v":[]}])"},
        {"SELECT 9e999 AS v, -9e999 AS w", R"([{"v":null,"w":null}])"},
        {"SELECT 9223372036854775807 AS v", R"([{"v":9223372036854775807}])"},
        {"SELECT CAST(x'C3A2' AS TEXT) AS v, CAST(x'FF41' AS TEXT) AS w",
         R"([{"v":"â","w":"\ufffdA"}])"},
        {"SELECT CAST(x'ED9FBF' AS TEXT) AS v, CAST(x'EDA080' AS TEXT) AS w",
         R"([{"v":"\ud7ff","w":"\ufffd\ufffd\ufffd"}])"},
        {"SELECT 1 AS id, 2 AS x, 3 AS id", R"([{"id":3,"x":2}])"},
        {"SELECT m.id, c.id FROM mese m JOIN categorii c ON c.id = m.id + 1 WHERE m.id = 1",
         R"([{"id":2}])"},
        {"SELECT 1 + 1, 'a' || 'b'", R"([{"1 + 1":2,"'a' || 'b'":"ab"}])"},
        {"SELECT id FROM mese WHERE id > 12 ORDER BY id DESC", R"([{"id":14},{"id":13}])"},
        {"SELECT id FROM mese WHERE id > 99", "[]"},
        {"  -- nimic", "[]"},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.select(c.query), Rezultat(J(c.randuri))) << c.query;
    }
    // Keys in column order; a repeated name keeps its first place.
    auto r = b.select("SELECT 1 AS z, 2 AS a, 3 AS z, 4 AS m");
    // The serialized text is compared so that the order of the keys is checked too. `z` keeps
    // first place but takes the value 3 from its later column.
    ASSERT_TRUE(r);
    EXPECT_EQ(json::serialize(*r), R"([{"z":3,"a":2,"m":4}])");
}

// The table already holds 14 tables (ids 13 and 14 are the last), so the insert gets id 15. The
// UPDATE and DELETE answers keep 15 as the last id, because neither inserts.
TEST_F(Legare, ExecuteDaRanduriAfectateSiUltimulId) {
    // A whole number bound as REAL lands in an INTEGER column as an integer.
    EXPECT_EQ(b.execute("INSERT INTO mese (nume, zona, pozitie) VALUES ($1, $2, $3)",
                        R"(["Bar 3", "Bar", 15])"),
              Rezultat(J("[1,15]")));
    // The value 15 was bound as REAL, yet typeof reports integer, because the column's type
    // converted it on the way in.
    EXPECT_EQ(b.select("SELECT pozitie, typeof(pozitie) AS t FROM mese WHERE id = $1", "[15]"),
              Rezultat(J(R"([{"pozitie":15,"t":"integer"}])")));
    EXPECT_EQ(b.execute("UPDATE mese SET activ = $1 WHERE zona = $2", R"([0, "Salon"])"),
              Rezultat(J("[8,15]")));
    EXPECT_EQ(b.execute("DELETE FROM mese WHERE id = $1", "[999]"), Rezultat(J("[0,15]")));
}

// Each case is refused with a message that names the command and the key at fault: a required key
// that is missing, or one of the wrong JSON type. Key order within the JSON does not matter here.
TEST_F(Legare, ArgumenteLipsaSauGresite) {
    struct Caz {
        const char* cmd;
        const char* args;
        const char* text;
    } cazuri[] = {
        {"select", R"({"db":"sqlite:meruva-pos.db","query":"SELECT 1"})",
         "invalid args `values` for command `select`: command select missing required key values"},
        {"execute", R"({"db":"sqlite:meruva-pos.db","query":"SELECT 1","values":null})",
         "invalid args `values` for command `execute`: invalid type: null, expected a sequence"},
        {"execute", R"({"query":"SELECT 1","values":[]})",
         "invalid args `db` for command `execute`: command execute missing required key db"},
        {"select", R"({"db":"sqlite:meruva-pos.db","query":5,"values":[]})",
         "invalid args `query` for command `select`: invalid type: integer `5`, expected a string"},
        {"load", "{}",
         "invalid args `db` for command `load`: command load missing required key db"},
        {"load", R"({"db":["x"]})",
         "invalid args `db` for command `load`: invalid type: sequence, expected a string"},
        {"close", R"({"db":1.5})",
         "invalid args `db` for command `close`: invalid type: floating point `1.5`, expected a "
         "string"},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(b.apel(c.cmd, c.args), Eroare(c.text)) << c.args;
    // An unknown key such as `extra` is ignored, and the call runs normally.
    EXPECT_EQ(b.apel("select", R"({"db":"sqlite:meruva-pos.db","query":"SELECT 1 AS a",
                                  "values":[],"extra":true})"),
              Rezultat(J(R"([{"a":1}])")));
}

// An empty string and an embedded NUL are both well-formed. Overlong forms, code points past
// U+10FFFF, truncated sequences, lone continuation bytes and five-byte lead bytes are refused.
TEST(Utf8, FormeRefuzate) {
    EXPECT_TRUE(utf8_valid(""));
    EXPECT_TRUE(utf8_valid(std::string_view("a\0b", 3)));
    EXPECT_TRUE(utf8_valid("\xF0\x9F\x8D\x95"));       // U+1F355
    EXPECT_TRUE(utf8_valid("\xF4\x8F\xBF\xBF"));       // U+10FFFF
    EXPECT_FALSE(utf8_valid("\xC0\xAF"));              // overlong
    EXPECT_FALSE(utf8_valid("\xE0\x80\xAF"));          // overlong
    EXPECT_FALSE(utf8_valid("\xF4\x90\x80\x80"));      // past U+10FFFF
    EXPECT_FALSE(utf8_valid("\xC3"));                  // cut short
    EXPECT_FALSE(utf8_valid("\x80"));                  // continuation alone
    EXPECT_FALSE(utf8_valid("\xF8\x88\x80\x80\x80"));  // five bytes
}

// Each ill-formed sequence reads as U+FFFD, one for each longest start of a sequence, as the
// page's TextDecoder reads the same bytes.
TEST(Utf8, SecventeleGresiteDevinUFFFD) {
    // This is the UTF-8 encoding of U+FFFD, the replacement character.
    const std::string R = "\xEF\xBF\xBD";
    struct Caz {
        std::string_view octeti;
        std::string text;
    } cazuri[] = {
        {"", ""},
        {std::string_view("a\0b", 3), std::string("a\0b", 3)},
        {"Papana\xC8\x99i \xF0\x9F\x8D\x95", "Papana\xC8\x99i \xF0\x9F\x8D\x95"},
        {"\xFF\x41", R + "A"},
        {"\xC3", R},
        {"\xC3\x28", R + "("},
        {"ab\xE2\x82", "ab" + R},
        {"\xE2\x82\x28", R + "("},
        {"\xF0\x9F\x8D", R},
        {"\xC0\xAF", R + R},
        {"\x61\xE0\x80\xAF", "a" + R + R + R},
        {"\xED\xA0\x80", R + R + R},
        {"\xF4\x90\x80\x80", R + R + R + R},
        {"\xF8\x88\x80\x80\x80", R + R + R + R + R},
        {"\x80\x80", R + R},
    };
    // A valid input passes through unchanged, so `utf8_valid` must be true exactly when repair
    // changes nothing. In `\xE2\x82\x28`, a lead byte and one continuation are cut short by `(`,
    // which gives one U+FFFD followed by `(`. In `\xC0\xAF`, neither byte can start a sequence,
    // which gives two.
    for (const Caz& c : cazuri) {
        EXPECT_EQ(utf8_reparat(c.octeti), c.text) << c.text;
        EXPECT_EQ(utf8_valid(c.octeti), c.text == c.octeti) << c.text;
    }
}

// A name stored with bytes that are not UTF-8 reads as a name, not as null.
TEST_F(Legare, UnTextStocatGresitSeCitesteCaText) {
    // The stored bytes end in a lead byte with no continuation. The value reads back as text with
    // that byte replaced by U+FFFD, instead of coming back as null or an error.
    ASSERT_TRUE(b.execute("UPDATE produse SET nume = CAST(x'436F6CE3' AS TEXT) WHERE id = 1"));
    EXPECT_EQ(b.select("SELECT nume FROM produse WHERE id = 1"),
              Rezultat(J(R"([{"nume":"Col\ufffd"}])")));
}

}  // namespace
}  // namespace meruva::test
