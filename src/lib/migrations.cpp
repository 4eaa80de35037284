/*
 * Holds the database's migration scripts as constant SQL texts, and migrari hands them out as an
 * ordered list of number, name and text. Script 1 creates categories, products, tables, orders and
 * order lines. Script 2 fills them with demo rows, script 3 adds settings and kitchen-print
 * tracking, and script 4 adds stock keeping with ingredients, recipes, receipts and stock
 * movements. Money is held as whole bani in INTEGER columns throughout, and the later scripts
 * build on tables the earlier ones created.
 */
#include "migrations.hpp"

namespace meruva {

namespace {

// The scripts are kept byte for byte as first shipped: every database records the SHA-384 of
// each one it ran, and a changed byte (a comment or a blank included) makes those databases
// refuse to load.

constexpr std::string_view SCHEMA_INITIALA = R"sql(-- Schema initiala Meruva POS
-- Preturile sunt stocate in bani (RON x 100) ca INTEGER, pentru a evita erorile de virgula mobila.

CREATE TABLE categorii (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nume TEXT NOT NULL,
    culoare TEXT NOT NULL DEFAULT '#4A5568',
    pozitie INTEGER NOT NULL DEFAULT 0,
    activ INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE produse (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    categorie_id INTEGER NOT NULL REFERENCES categorii(id),
    nume TEXT NOT NULL,
    pret_bani INTEGER NOT NULL,          -- pret de vanzare cu TVA inclus, in bani
    cota_tva INTEGER NOT NULL DEFAULT 11, -- procent TVA: 11 mancare, 21 bauturi alcoolice/racoritoare
    pozitie INTEGER NOT NULL DEFAULT 0,
    activ INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE mese (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nume TEXT NOT NULL,
    zona TEXT NOT NULL DEFAULT 'Salon',
    pozitie INTEGER NOT NULL DEFAULT 0,
    activ INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE comenzi (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    masa_id INTEGER NOT NULL REFERENCES mese(id),
    status TEXT NOT NULL DEFAULT 'deschisa' CHECK (status IN ('deschisa', 'inchisa', 'anulata')),
    deschisa_la TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
    inchisa_la TEXT,
    total_bani INTEGER NOT NULL DEFAULT 0,
    mod_plata TEXT CHECK (mod_plata IN ('numerar', 'card', 'mixt'))
);

CREATE TABLE comenzi_linii (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    comanda_id INTEGER NOT NULL REFERENCES comenzi(id),
    produs_id INTEGER NOT NULL REFERENCES produse(id),
    -- denumirea si pretul se copiaza la momentul vanzarii: daca produsul se
    -- redenumeste sau se scumpeste ulterior, bonurile vechi raman corecte
    nume_produs TEXT NOT NULL,
    pret_unitar_bani INTEGER NOT NULL,
    cota_tva INTEGER NOT NULL,
    cantitate INTEGER NOT NULL DEFAULT 1
);

CREATE INDEX idx_produse_categorie ON produse(categorie_id);
CREATE INDEX idx_comenzi_masa_status ON comenzi(masa_id, status);
CREATE INDEX idx_linii_comanda ON comenzi_linii(comanda_id);
)sql";

// The product rows name categories by ids 1 to 7, which holds only because these seven categories
// are the first rows of the AUTOINCREMENT table that script 1 just created. Reordering the
// category rows would move products to other categories. Prices are in bani, so 3200 is 32.00 RON,
// and cota_tva is 11 or 21, matching the column's comment in script 1.
constexpr std::string_view DATE_DEMO =
    R"sql(-- Date demo pentru dezvoltare. In productie migratia asta se inlocuieste
-- cu un ecran de configurare initiala.

INSERT INTO categorii (nume, culoare, pozitie) VALUES
    ('Pizza',     '#C05621', 1),
    ('Paste',     '#B7791F', 2),
    ('Grill',     '#9B2C2C', 3),
    ('Salate',    '#276749', 4),
    ('Deserturi', '#97266D', 5),
    ('Cafea',     '#744210', 6),
    ('Bauturi',   '#2B6CB0', 7);

INSERT INTO produse (categorie_id, nume, pret_bani, cota_tva, pozitie) VALUES
    (1, 'Pizza Margherita',      3200, 11, 1),
    (1, 'Pizza Prosciutto',      3800, 11, 2),
    (1, 'Pizza Quattro Formaggi',4200, 11, 3),
    (1, 'Pizza Diavola',         4000, 11, 4),
    (2, 'Paste Carbonara',       3600, 11, 1),
    (2, 'Paste Bolognese',       3400, 11, 2),
    (2, 'Penne Arrabbiata',      3000, 11, 3),
    (3, 'Piept de pui la gratar',3800, 11, 1),
    (3, 'Ceafa de porc',         4200, 11, 2),
    (3, 'Cartofi prajiti',       1400, 11, 3),
    (4, 'Salata Caesar',         3200, 11, 1),
    (4, 'Salata greceasca',      2800, 11, 2),
    (5, 'Papanasi',              2400, 11, 1),
    (5, 'Tiramisu',              2200, 11, 2),
    (6, 'Espresso',               900, 11, 1),
    (6, 'Cappuccino',            1300, 11, 2),
    (6, 'Latte',                 1400, 11, 3),
    (7, 'Apa plata 0.5l',         800, 21, 1),
    (7, 'Apa minerala 0.5l',      800, 21, 2),
    (7, 'Cola 0.33l',            1000, 21, 3),
    (7, 'Bere draft 0.4l',       1200, 21, 4),
    (7, 'Vin pahar 150ml',       1600, 21, 5);

INSERT INTO mese (nume, zona, pozitie) VALUES
    ('Masa 1',  'Salon',  1),
    ('Masa 2',  'Salon',  2),
    ('Masa 3',  'Salon',  3),
    ('Masa 4',  'Salon',  4),
    ('Masa 5',  'Salon',  5),
    ('Masa 6',  'Salon',  6),
    ('Masa 7',  'Salon',  7),
    ('Masa 8',  'Salon',  8),
    ('Terasa 1','Terasa', 9),
    ('Terasa 2','Terasa',10),
    ('Terasa 3','Terasa',11),
    ('Terasa 4','Terasa',12),
    ('Bar 1',   'Bar',   13),
    ('Bar 2',   'Bar',   14);
)sql";

// Adds the key-value settings table and the cantitate_trimisa column on order lines; its default
// of 0 makes every existing line read as not yet printed. What remains to print is cantitate minus
// cantitate_trimisa, so a line of 3 with 1 sent has 2 left.
constexpr std::string_view IMPRIMARE_BUCATARIE =
    R"sql(-- Imprimare bucatarie: setari aplicatie + urmarirea articolelor deja trimise

CREATE TABLE setari (
    cheie TEXT PRIMARY KEY,
    valoare TEXT NOT NULL
);

-- cate bucati din linie au fost deja tiparite la bucatarie;
-- diferenta fata de cantitate = ce mai e de trimis
ALTER TABLE comenzi_linii ADD COLUMN cantitate_trimisa INTEGER NOT NULL DEFAULT 0;
)sql";

// Stock is kept on each ingredient as a REAL in its own unit, and the UNIQUE constraint allows at
// most one recipe row per product and ingredient pair. Receipt lines point to their niruri row.
// miscari_stoc holds signed quantities, positive for intake and negative for use, with tip limited
// to three values by CHECK. The last index is on comenzi from script 1, so this script must run
// after it.
constexpr std::string_view GESTIUNE =
    R"sql(-- Gestiune: ingrediente, retete pe produs, intrari (NIR) si miscari de stoc.
-- Cantitatile sunt REAL in unitatea de masura a ingredientului (kg, l, buc).

CREATE TABLE ingrediente (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nume TEXT NOT NULL,
    um TEXT NOT NULL DEFAULT 'kg',
    stoc REAL NOT NULL DEFAULT 0,
    activ INTEGER NOT NULL DEFAULT 1
);

-- reteta unui produs: cate <cantitate> <um> din ingredient intra intr-o bucata vanduta
CREATE TABLE retete (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    produs_id INTEGER NOT NULL REFERENCES produse(id),
    ingredient_id INTEGER NOT NULL REFERENCES ingrediente(id),
    cantitate REAL NOT NULL,
    UNIQUE (produs_id, ingredient_id)
);

CREATE TABLE niruri (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    numar TEXT NOT NULL,
    furnizor TEXT NOT NULL,
    data TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE nir_linii (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nir_id INTEGER NOT NULL REFERENCES niruri(id),
    ingredient_id INTEGER NOT NULL REFERENCES ingrediente(id),
    cantitate REAL NOT NULL,
    pret_unitar_bani INTEGER NOT NULL DEFAULT 0
);

-- jurnalul tuturor modificarilor de stoc; cantitate pozitiva la intrare, negativa la consum
CREATE TABLE miscari_stoc (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ingredient_id INTEGER NOT NULL REFERENCES ingrediente(id),
    tip TEXT NOT NULL CHECK (tip IN ('intrare', 'consum', 'ajustare')),
    cantitate REAL NOT NULL,
    referinta TEXT,
    data TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE INDEX idx_retete_produs ON retete(produs_id);
CREATE INDEX idx_nir_linii_nir ON nir_linii(nir_id);
CREATE INDEX idx_miscari_ingredient ON miscari_stoc(ingredient_id);
CREATE INDEX idx_comenzi_inchisa_la ON comenzi(inchisa_la);
)sql";

}  // namespace

// The numbers run 1 to 4 in the order the scripts depend on each other, since 3 alters
// comenzi_linii and 4 indexes comenzi, both created by 1. A schema change goes in as a new entry
// with the next number, because the text of a shipped entry is fixed.
std::vector<Migrare> migrari() {
    return {
        {1, "schema initiala", SCHEMA_INITIALA},
        {2, "date demo", DATE_DEMO},
        {3, "imprimare bucatarie", IMPRIMARE_BUCATARIE},
        {4, "gestiune", GESTIUNE},
    };
}

}  // namespace meruva
