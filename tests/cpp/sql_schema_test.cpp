// The schema as the first load leaves it, the migration runner's refusals, and the constraints
// the page relies on.
#include <regex>

#include "sql_banc.hpp"

namespace meruva::test {
namespace {

// The expected checksum of migration 1 as lowercase hex; 96 digits match the 48-byte length the
// test checks on every row.
constexpr const char* SHA_1 =
    "dcdb5a551aef786ad4866f8e4db75a9343369eb6f7630cd6a227195b6a1e6940bc900eeb25dd132ef0d0d75d176467"
    "95";

// The default database file inside a temporary folder, which tests open directly, outside the
// layer, to prepare or inspect it.
std::filesystem::path baza(const FolderTemporar& f) { return f.cale / "meruva-pos.db"; }

// Keeps only the first n migrations of the default list; callers here pass 1 or 2, and resize
// would append default-built entries for an n past the list's end.
std::vector<Migrare> primele(std::size_t n) {
    auto lista = migrari();
    lista.resize(n);
    return lista;
}

// A database on which the given migrations ran, closed again.
void pregateste(const FolderTemporar& f, std::vector<Migrare> lista) {
    // Pairs the URL with the given list, so the load runs only these migrations. Closing
    // afterwards lets Direct and a fresh BancSql open the file alone.
    BancSql b(f.cale, {{URL, std::move(lista)}});
    ASSERT_EQ(b.incarca(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    b.inchide();
}

// value() assumes the select succeeded, and at(0).at("n") takes the count column of its single
// row.
json::value numar(BancSql& b, const std::string& tabela) {
    return b.select("SELECT count(*) AS n FROM " + tabela).value().at(0).at("n");
}

// Loading into a folder whose parents do not exist creates them and records four successful
// migrations, each with a 48-byte blob checksum, a non-negative time and a timestamp in the form
// YYYY-MM-DD HH:MM:SS.
TEST(Schema, BazaNouaPrimesteCelePatruMigrari) {
    FolderTemporar f;
    const auto folder = f.cale / "lipsa" / "ro.meruva.pos";
    BancSql b(folder);
    ASSERT_EQ(b.incarca(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    EXPECT_TRUE(std::filesystem::exists(folder / "meruva-pos.db"));

    // Columns are derived in SQL so the checks stay exact: execution_time >= 0 yields 1 or 0, and
    // length and typeof describe the checksum without comparing its bytes, except for version 1
    // below.
    auto randuri = b.select(
        "SELECT version, description, success, length(checksum) AS n, hex(checksum) AS h, "
        "typeof(checksum) AS t, execution_time >= 0 AS durata, installed_on "
        "FROM _schema_migrations ORDER BY version");
    ASSERT_TRUE(randuri) << randuri.error();
    const char* descrieri[] = {"schema initiala", "date demo", "imprimare bucatarie", "gestiune"};
    ASSERT_EQ(randuri->as_array().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const json::object& r = randuri->as_array()[i].as_object();
        EXPECT_EQ(r.at("version"), json::value(static_cast<std::int64_t>(i + 1)));
        EXPECT_EQ(r.at("description"), json::value(descrieri[i]));
        EXPECT_EQ(r.at("success"), json::value(1));
        EXPECT_EQ(r.at("n"), json::value(48));
        EXPECT_EQ(r.at("t"), json::value("blob"));
        EXPECT_EQ(r.at("durata"), json::value(1));
        EXPECT_TRUE(std::regex_match(std::string(r.at("installed_on").as_string()),
                                     std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    }
    std::string h(randuri->as_array()[0].at("h").as_string());
    // hex() returns uppercase digits, so they are lowercased before they are compared with SHA_1.
    std::transform(h.begin(), h.end(), h.begin(), ::tolower);
    EXPECT_EQ(h, SHA_1);

    EXPECT_EQ(numar(b, "categorii"), json::value(7));
    EXPECT_EQ(numar(b, "produse"), json::value(22));
    EXPECT_EQ(numar(b, "mese"), json::value(14));
    // These tables are created by the migrations but get no seeded rows, so they start with 0.
    for (const char* goala : {"setari", "ingrediente", "retete", "niruri", "nir_linii",
                              "miscari_stoc", "comenzi", "comenzi_linii"}) {
        EXPECT_EQ(numar(b, goala), json::value(0)) << goala;
    }
    EXPECT_EQ(b.select("SELECT name, type, \"notnull\", dflt_value FROM "
                       "pragma_table_info('comenzi_linii') WHERE name = 'cantitate_trimisa'"),
              Rezultat(J(R"([{"name":"cantitate_trimisa","type":"INTEGER","notnull":1,
                             "dflt_value":"0"}])")));
    EXPECT_EQ(b.select("PRAGMA journal_mode"), Rezultat(J(R"([{"journal_mode":"wal"}])")));
    // Sorting the index names before group_concat makes the joined list the same on every run.
    EXPECT_EQ(b.select("SELECT group_concat(name, ',') AS i FROM (SELECT name FROM sqlite_master "
                       "WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name)"),
              Rezultat(J(R"([{"i":"idx_comenzi_inchisa_la,idx_comenzi_masa_status,)"
                         R"(idx_linii_comanda,idx_miscari_ingredient,idx_nir_linii_nir,)"
                         R"(idx_produse_categorie,idx_retete_produs"}])")));
    // Rows 1 and 22 pin the names, the integer pret_bani values and the two cota_tva values, 11
    // and 21.
    EXPECT_EQ(b.select("SELECT id, nume, pret_bani, cota_tva FROM produse WHERE id IN (1, 22)"),
              Rezultat(J(R"([{"id":1,"nume":"Pizza Margherita","pret_bani":3200,"cota_tva":11},
                             {"id":22,"nume":"Vin pahar 150ml","pret_bani":1600,"cota_tva":21}])")));
}

// A second start on a file that is already migrated runs nothing. The execution_time written by
// hand survives on all four rows, and categorii still holds its 7 seeded rows, not 14.
TEST(Schema, OPornireUlterioaraNuAplicaNimic) {
    FolderTemporar f;
    pregateste(f, migrari());
    {
        Direct d(baza(f));
        d.exec("UPDATE _schema_migrations SET execution_time = 12345");
    }
    BancSql b(f.cale);
    ASSERT_EQ(b.incarca(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    EXPECT_EQ(numar(b, "categorii"), json::value(7));
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM _schema_migrations WHERE execution_time = 12345"),
              Rezultat(J(R"([{"n":4}])")));
}

// What stays applied after each refusal, as a versions list.
json::value versiuni(const FolderTemporar& f) {
    // group_concat joins the version of every recorded row into one text such as "1,5", or gives
    // null when the table has no rows.
    Direct d(baza(f));
    return d.select("SELECT group_concat(version, ',') AS v FROM _schema_migrations").at(0).at("v");
}

// Each case prepares a file the migration runner must reject. The test then checks the exact
// message, that a retry is refused the same way, and which versions stay recorded.
TEST(Schema, BazeRefuzateLaIncarcare) {
    std::string modificat(migrari()[0].sql);
    // Replaces 8 characters, the length of "initiala", changing only the case of its first letter,
    // so only the checksum comparison can tell the scripts apart.
    modificat.replace(modificat.find("initiala"), 8, "Initiala");  // one byte, in a comment

    struct Caz {
        const char* nume;
        std::function<void(const FolderTemporar&)> pregatire;
        std::string text;
        // A null here skips the versions check; the last case uses it because it replaces the
        // tracking table itself.
        const char* raman;  // versions recorded afterwards
    } cazuri[] = {
        {"script 1 modificat",
         [&](const FolderTemporar& f) {
             auto lista = primele(1);
             lista[0].sql = modificat;
             pregateste(f, lista);
         },
         "migration 1 was previously applied but has been modified", "1"},
        {"versiunea 5 necunoscuta",
         [](const FolderTemporar& f) {
             auto lista = primele(1);
             // Records a version 5 that the default list of versions 1 to 4 lacks, so a later
             // default load finds an applied migration it cannot resolve.
             lista.push_back({5, "viitoare", "SELECT 1;"});
             pregateste(f, lista);
         },
         "migration 5 was previously applied but is missing in the resolved migrations", "1,5"},
        {"aplicata partial",
         [](const FolderTemporar& f) {
             pregateste(f, primele(2));
             // Both recorded rows become unsuccessful, and the refusal names migration 1.
             Direct(baza(f)).exec(
                 "UPDATE _schema_migrations SET success = FALSE WHERE version >= 1");
         },
         "migration 1 is partially applied; fix and remove row from `_schema_migrations` table",
         "1,2"},
        {"setari facuta de mana",
         [](const FolderTemporar& f) {
             pregateste(f, primele(2));
             // Migration 3 also creates setari, so it fails against this table while versions 1
             // and 2 stay recorded.
             Direct(baza(f)).exec("CREATE TABLE setari (cheie TEXT)");
         },
         "while executing migration 3: error returned from database: (code: 1) table setari "
         "already exists",
         "1,2"},
        {"tabela de evidenta stricata",
         [](const FolderTemporar& f) {
             pregateste(f, primele(1));
             // The replacement table has no success column, so the runner's query of its own table
             // fails before any single migration is named.
             Direct(baza(f)).exec(
                 "DROP TABLE _schema_migrations; CREATE TABLE _schema_migrations (version)");
         },
         "while executing migrations: error returned from database: (code: 1) no such column: "
         "success",
         nullptr},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        FolderTemporar f;
        c.pregatire(f);
        BancSql b(f.cale);
        EXPECT_EQ(b.incarca(), Eroare(c.text));
        // Nothing is stored by a failed load, and it is refused again on every retry.
        EXPECT_EQ(b.select("SELECT 1"), Eroare("database sqlite:meruva-pos.db not loaded"));
        EXPECT_EQ(b.incarca(), Eroare(c.text));
        // The layer is closed before the file is read directly through versiuni.
        b.inchide();
        if (c.raman) {
            EXPECT_EQ(versiuni(f), json::value(c.raman));
        }
    }
    // The failed script left nothing of itself behind.
    FolderTemporar f;
    // Index 3 is the case with a hand-made setari table; the load's result is ignored, and only
    // the file's state after it is checked.
    cazuri[3].pregatire(f);
    // A temporary BancSql whose failed result is discarded; it is destroyed at the end of the
    // statement, before Direct opens the file.
    BancSql(f.cale).incarca();
    Direct d(baza(f));
    EXPECT_EQ(d.select("SELECT count(*) AS n FROM pragma_table_info('comenzi_linii') "
                       "WHERE name = 'cantitate_trimisa'"),
              J(R"([{"n":0}])"));
}

// Three loads sent at once onto a file that fails at migration 3 all get the same error and store
// no pool. Once the cause is removed, a later load on the same layer applies 3 and 4.
TEST(Schema, IncarcarileCareAuAsteptatUnEsecIncearcaDinNouIarReincercareaReuseste) {
    FolderTemporar f;
    pregateste(f, primele(2));
    Direct(baza(f)).exec("CREATE TABLE setari (cheie TEXT)");
    const std::string text =
        "while executing migration 3: error returned from database: (code: 1) table setari "
        "already exists";

    BancSql b(f.cale);
    std::vector<std::future<Rezultat>> incarcari;
    // trimite returns futures, so all three loads are in flight before any answer is awaited.
    for (int i = 0; i < 3; ++i)
        incarcari.push_back(b.trimite("load", R"({"db":"sqlite:meruva-pos.db"})"));
    for (auto& i : incarcari) EXPECT_EQ(i.get(), Eroare(text));
    EXPECT_EQ(b.select("SELECT 1"), Eroare("database sqlite:meruva-pos.db not loaded"));

    // The cause is removed while the program runs; the page's retry then succeeds.
    Direct(baza(f)).exec("DROP TABLE setari");
    // The same BancSql retries after the three failures; nothing of the failed attempts blocks the
    // new load.
    ASSERT_EQ(b.incarca(), Rezultat(J("\"sqlite:meruva-pos.db\"")));
    EXPECT_EQ(b.select("SELECT group_concat(version, ',') AS v FROM _schema_migrations"),
              Rezultat(J(R"([{"v":"1,2,3,4"}])")));
    EXPECT_EQ(numar(b, "categorii"), json::value(7));
    EXPECT_EQ(b.select("SELECT count(*) AS n FROM pragma_table_info('comenzi_linii') "
                       "WHERE name = 'cantitate_trimisa'"),
              Rezultat(J(R"([{"n":1}])")));
}

// Refused statements report SQLite's extended result codes: 787 for a foreign key, 275 for a
// check, 2067 for a unique index and 1299 for a not-null column. A missing table gives the plain
// code 1.
TEST(Schema, ConstrangerileCuCoduriExtinse) {
    FolderTemporar f;
    BancSql b(f.cale);
    ASSERT_TRUE(b.incarca());
    // Seeds the rows the cases rely on: ingredient 1 and a recipe line joining it to product 1 for
    // the unique case, and an order at mese row 3 so deleting that row breaks a foreign key.
    ASSERT_EQ(b.execute("INSERT INTO ingrediente (nume) VALUES ($1)", R"(["faina"])"),
              Rezultat(J("[1,1]")));
    ASSERT_EQ(b.execute("INSERT INTO retete (produs_id, ingredient_id, cantitate) "
                        "VALUES ($1, $2, $3)",
                        "[1, 1, 0.25]"),
              Rezultat(J("[1,1]")));
    ASSERT_EQ(b.execute("INSERT INTO comenzi (masa_id) VALUES ($1)", "[3]"), Rezultat(J("[1,1]")));

    struct Caz {
        const char* query;
        const char* valori;
        std::string text;
    } cazuri[] = {
        {"INSERT INTO produse (categorie_id, nume, pret_bani) VALUES ($1, $2, $3)",
         R"([99, "x", 100])", "(code: 787) FOREIGN KEY constraint failed"},
        {"DELETE FROM categorii WHERE id = $1", "[1]", "(code: 787) FOREIGN KEY constraint failed"},
        {"DELETE FROM mese WHERE id = $1", "[3]", "(code: 787) FOREIGN KEY constraint failed"},
        {"INSERT INTO comenzi (masa_id, status) VALUES ($1, $2)", R"([1, "deschis"])",
         "(code: 275) CHECK constraint failed: status IN ('deschisa', 'inchisa', 'anulata')"},
        {"UPDATE comenzi SET mod_plata = $1 WHERE id = $2", R"(["cec", 1])",
         "(code: 275) CHECK constraint failed: mod_plata IN ('numerar', 'card', 'mixt')"},
        {"INSERT INTO retete (produs_id, ingredient_id, cantitate) VALUES ($1, $2, $3)",
         "[1, 1, 0.5]",
         "(code: 2067) UNIQUE constraint failed: retete.produs_id, retete.ingredient_id"},
        {"INSERT INTO categorii (nume) VALUES ($1)", "[null]",
         "(code: 1299) NOT NULL constraint failed: categorii.nume"},
        {"SELECT * FROM lipsa", "[]", "(code: 1) no such table: lipsa"},
    };
    // Every statement goes through execute, the SELECT included, and each error carries the same
    // prefix before the code.
    for (const Caz& c : cazuri) {
        EXPECT_EQ(b.execute(c.query, c.valori), Eroare("error returned from database: " + c.text))
            << c.query;
    }
    // Nothing of the refused writes stayed; the permitted forms pass.
    EXPECT_EQ(numar(b, "produse"), json::value(22));
    // The refused delete of category 1 left all seven rows.
    EXPECT_EQ(numar(b, "categorii"), json::value(7));
    // A null mod_plata passes the CHECK, because SQL treats a CHECK that evaluates to NULL as
    // satisfied.
    EXPECT_EQ(b.execute("UPDATE comenzi SET mod_plata = $1 WHERE id = $2", "[null, 1]"),
              Rezultat(J("[1,1]")));
    // The upsert turns the unique conflict on (1, 1) into an update of cantitate from 0.25 to 0.5,
    // reported as one row changed.
    EXPECT_EQ(b.execute("INSERT INTO retete (produs_id, ingredient_id, cantitate) "
                        "VALUES ($1, $2, $3) ON CONFLICT (produs_id, ingredient_id) "
                        "DO UPDATE SET cantitate = excluded.cantitate",
                        "[1, 1, 0.5]"),
              Rezultat(J("[1,1]")));
    EXPECT_EQ(b.select("SELECT cantitate FROM retete"), Rezultat(J(R"([{"cantitate":0.5}])")));
}

}  // namespace
}  // namespace meruva::test
