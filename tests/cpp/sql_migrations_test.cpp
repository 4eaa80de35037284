/*
 * Checks each migration script from migrari() against a recorded version, description, length,
 * line count and SHA-384 digest, and holds it to plain text: printable ASCII with LF line ends,
 * ending in a newline, with no blank before a line end. hex turns suma_control's 48-byte digest
 * into the lowercase text it is compared with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "migrations.hpp"
#include "sql/migration_runner.hpp"

namespace meruva {
namespace {

// Two lowercase hex digits per byte, so 48 bytes give 96 characters; b has room for the two digits
// and the NUL that snprintf adds.
std::string hex(const std::array<unsigned char, 48>& octeti) {
    std::string t;
    char b[3];
    for (unsigned char o : octeti) {
        std::snprintf(b, sizeof b, "%02x", o);
        t += b;
    }
    return t;
}

// Every database records these digests: a script that no longer matches them is a new format.
TEST(Migrari, ScripturileSuntOctetCuOctetCeleLivrate) {
    struct Asteptat {
        long long versiune;
        const char* descriere;
        std::size_t lungime, linii;
        const char* sha384;
    } asteptate[] = {
        {1, "schema initiala", 2058, 54,
         "dcdb5a551aef786ad4866f8e4db75a9343369eb6f7630cd6a227195b6a1e6940bc900eeb25dd132ef0d0d75d"
         "17646795"},
        {2, "date demo", 1980, 51,
         "c123fc8716c4ac48d592cae24812d291644b1684a2d6c973de1318aba15a419027ce635603c160e0ffe114b1"
         "ddebf167"},
        {3, "imprimare bucatarie", 355, 10,
         "c6dfa07189a58c970a888fff55ae6a2e0b33c5361ec80a525e00c4b6e27909010895c2afb1a1cd6ff02115ef"
         "eba06f4a"},
        {4, "gestiune", 1793, 49,
         "c3aef9a0fe67c588f65aeb96b940c6c2ff9acdcc6c339bdb073fca7cebee5b966c08aeffd338cc5ff0e95266"
         "5ae1164b"},
    };
    auto lista = migrari();
    // Checked first so that index i is valid in both lists.
    ASSERT_EQ(lista.size(), std::size(asteptate));
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const Migrare& m = lista[i];
        const Asteptat& a = asteptate[i];
        SCOPED_TRACE(m.versiune);
        EXPECT_EQ(m.versiune, a.versiune);
        EXPECT_EQ(m.descriere, a.descriere);
        EXPECT_EQ(m.tip, Migrare::Tip::Inainte);
        EXPECT_EQ(m.sql.size(), a.lungime);
        // Since every script ends in a newline, this counts its lines: a 10-line script holds 10
        // newlines.
        EXPECT_EQ(static_cast<std::size_t>(std::count(m.sql.begin(), m.sql.end(), '\n')), a.linii);
        EXPECT_EQ(hex(suma_control(m.sql)), a.sha384);

        EXPECT_TRUE(m.sql.ends_with('\n'));
        EXPECT_TRUE(std::all_of(m.sql.begin(), m.sql.end(), [](char c) {
            // Only 0x20 through 0x7E pass besides LF, which rules out tabs (0x09) and CR (0x0D).
            return c == '\n' || (c >= 0x20 && c < 0x7F);
        })) << "ASCII, LF line ends, no tabs";
        EXPECT_EQ(m.sql.find(" \n"), std::string_view::npos) << "a blank at a line end";
    }
}

}  // namespace
}  // namespace meruva
