// The Windows executable's resources, compiled with the mingw-w64 resource compiler (they cannot
// be linked into the Linux program), and the icon files they and the window are made from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/icon.hpp"

namespace meruva {
namespace {

using Octeti = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Root of the source tree, given by the build.
const fs::path SURSE = MERUVA_SOURCE_DIR;

// A missing or unreadable file reads as an empty vector, not as an error.
Octeti citeste(const fs::path& cale) {
    std::ifstream f(cale, std::ios::binary);
    return Octeti((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// `at()` makes a read past the end throw std::out_of_range rather than read stray memory; `le32`
// joins two `le16` reads, low half first.
std::uint32_t le16(const Octeti& b, std::size_t i) { return b.at(i) | b.at(i + 1) << 8; }
std::uint32_t le32(const Octeti& b, std::size_t i) { return le16(b, i) | le16(b, i + 2) << 16; }
// Big-endian, as PNG and icns store their numbers.
std::uint32_t be32(const Octeti& b, std::size_t i) {
    return b.at(i) << 24 | b.at(i + 1) << 16 | b.at(i + 2) << 8 | b.at(i + 3);
}
// An overrun range records a failure but still returns the bytes up to the end of `b`.
Octeti felie(const Octeti& b, std::size_t de_la, std::size_t n) {
    EXPECT_LE(de_la + n, b.size());
    return Octeti(b.begin() + de_la, b.begin() + std::min(b.size(), de_la + n));
}

// Width and height of a PNG, 0 x 0 when the bytes are none; checks 8-bit RGBA.
std::pair<std::uint32_t, std::uint32_t> marime_png(const Octeti& b) {
    // A PNG opens with an 8-byte signature and its IHDR chunk: width at 16, height at 20, bit
    // depth at 24, colour type at 25; 33 bytes covers the signature plus that 25-byte chunk.
    const Octeti semnatura = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 33 || felie(b, 0, 8) != semnatura) return {0, 0};
    EXPECT_EQ(b[24], 8) << "bit depth";
    EXPECT_EQ(b[25], 6) << "colour type RGBA";
    return {be32(b, 16), be32(b, 20)};
}

// A compiled .res file: (type, id) -> data. Names given as text are not used here.
std::map<std::pair<int, int>, Octeti> resurse(const Octeti& res) {
    // Each record's header holds its data size and header size, then a type and a name, each
    // written as 0xFFFF and a 16-bit number; the data follows the header and is padded to four
    // bytes.
    std::map<std::pair<int, int>, Octeti> out;
    std::size_t i = 0;
    while (i + 32 <= res.size()) {
        std::uint32_t marime_date = le32(res, i), marime_antet = le32(res, i + 4);
        EXPECT_EQ(le16(res, i + 8), 0xFFFFu) << "numeric type";
        EXPECT_EQ(le16(res, i + 12), 0xFFFFu) << "numeric id";
        int tip = static_cast<int>(le16(res, i + 10)), id = static_cast<int>(le16(res, i + 14));
        // Records with no data are left out of the table, so an empty one cannot hide a real entry
        // with the same type and id.
        if (marime_date > 0) out[{tip, id}] = felie(res, i + marime_antet, marime_date);
        // The padding rounds the data size up to a multiple of four: 5 bytes becomes (5 + 3) & ~3
        // = 8.
        i += marime_antet + ((marime_date + 3) & ~3u);
    }
    // The walk must end exactly at the file's end; stray or truncated bytes show up here.
    EXPECT_EQ(i, res.size());
    return out;
}

// The standard Win32 numbers for the resource types read below.
constexpr int RT_ICON = 3, RT_GROUP_ICON = 14, RT_VERSION = 16, RT_MANIFEST = 24;

class Resurse : public ::testing::Test {
  protected:
    // Runs once for the suite: windres compiles the .rc into a temporary folder named after the
    // process id, with the paths single-quoted for the shell. The table is parsed only when the
    // command exits with 0, and the folder is removed either way.
    static void SetUpTestSuite() {
        fs::path dir = fs::temp_directory_path() / ("meruva-res-" + std::to_string(getpid()));
        fs::create_directories(dir);
        fs::path res = dir / "meruva-pos.res";
        std::string comanda = "x86_64-w64-mingw32-windres -O res -i '" +
                              (SURSE / "src/resources/meruva-pos.rc").string() + "' -o '" +
                              res.string() + "'";
        cod_ = std::system(comanda.c_str());
        if (cod_ == 0) tabel_ = resurse(citeste(res));
        fs::remove_all(dir);
    }
    // With a failed compile every test fails here with the reason, rather than on missing
    // resources.
    void SetUp() override {
        ASSERT_EQ(cod_, 0) << "x86_64-w64-mingw32-windres (mingw-w64) did not compile the .rc";
    }
    // A missing resource records a failure and yields a shared empty vector, so callers' size
    // checks fail instead of dereferencing an end iterator.
    static const Octeti& resursa(int tip, int id) {
        static const Octeti gol;
        auto it = tabel_.find({tip, id});
        EXPECT_NE(it, tabel_.end()) << "resource type " << tip << " id " << id;
        return it == tabel_.end() ? gol : it->second;
    }
    static inline int cod_ = -1;
    static inline std::map<std::pair<int, int>, Octeti> tabel_;
};

TEST_F(Resurse, GrupulDeIconite32512ArePatruImaginiPe32DeBiti) {
    const Octeti& grup = resursa(RT_GROUP_ICON, 32512);
    // The group has a 6-byte header (image type at 2, count at 4) and then one 14-byte entry per
    // image: width byte at 0, bits per pixel at 6, image size at 8, icon id at 12.
    ASSERT_GE(grup.size(), 6u + 4 * 14);
    EXPECT_EQ(le16(grup, 2), 1u) << "icon, not cursor";
    ASSERT_EQ(le16(grup, 4), 4u);
    const std::uint32_t laturi[] = {16, 32, 128, 256};
    for (int k = 0; k < 4; ++k) {
        std::size_t e = 6 + 14 * k;
        // A width byte of 0 stands for 256.
        std::uint32_t latura = grup[e] == 0 ? 256 : grup[e];
        EXPECT_EQ(latura, laturi[k]);
        EXPECT_EQ(le16(grup, e + 6), 32u) << "bits a pixel";
        // The entry's id names an RT_ICON resource, whose size must equal the one the entry
        // records.
        const Octeti& imagine = resursa(RT_ICON, static_cast<int>(le16(grup, e + 12)));
        EXPECT_EQ(imagine.size(), le32(grup, e + 8));
        if (latura == 256) {
            EXPECT_EQ(marime_png(imagine), std::make_pair(256u, 256u));
        } else {
            // Smaller images start with a 40-byte bitmap header whose height counts colour and
            // mask rows together, twice the width: 32 gives 64.
            ASSERT_GE(imagine.size(), 40u);
            EXPECT_EQ(le32(imagine, 0), 40u) << "a bitmap, not a PNG, at " << latura;
            EXPECT_EQ(le32(imagine, 4), latura);
            EXPECT_EQ(le32(imagine, 8), 2 * latura);
            EXPECT_EQ(le16(imagine, 14), 32u);
        }
    }
}

// One node of the version tree: key, value bytes, children.
struct Nod {
    std::u16string cheie;
    Octeti valoare;
    std::vector<Nod> copii;
};

// Each node opens with its total length (children included) at 0, its value length at 2 and its
// type at 4 (1 for text); the NUL-terminated UTF-16 key follows at 6. Key, value and each child
// are padded to four bytes. For "VS_VERSION_INFO" the NUL sits at 36, so the value starts at (36 +
// 2 + 3) & ~3 = 40.
Nod citeste_nod(const Octeti& b, std::size_t i) {
    std::size_t sfarsit = i + le16(b, i), lungime_valoare = le16(b, i + 2);
    bool text = le16(b, i + 4) == 1;
    Nod n;
    std::size_t j = i + 6;
    for (; le16(b, j) != 0; j += 2) n.cheie.push_back(static_cast<char16_t>(le16(b, j)));
    j = (j + 2 + 3) & ~std::size_t{3};
    // A text value's length counts 16-bit units, so it is doubled to give bytes.
    std::size_t octeti_valoare = text ? lungime_valoare * 2 : lungime_valoare;
    n.valoare = felie(b, j, octeti_valoare);
    j = (j + octeti_valoare + 3) & ~std::size_t{3};
    while (j < sfarsit) {
        n.copii.push_back(citeste_nod(b, j));
        j = (j + le16(b, j) + 3) & ~std::size_t{3};
    }
    return n;
}

// Returns the first child with that key, or records a failure and returns null.
const Nod* copil(const Nod& n, std::u16string_view cheie) {
    for (const Nod& c : n.copii)
        if (c.cheie == cheie) return &c;
    ADD_FAILURE() << "missing version node";
    return nullptr;
}

// Trailing NULs are dropped, since stored string values include their terminator.
std::u16string text_utf16(const Octeti& b) {
    std::u16string t;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        t.push_back(static_cast<char16_t>(le16(b, i)));
    while (!t.empty() && t.back() == 0) t.pop_back();
    return t;
}

TEST_F(Resurse, BloculDeVersiune) {
    Nod radacina = citeste_nod(resursa(RT_VERSION, 1), 0);
    EXPECT_EQ(radacina.cheie, u"VS_VERSION_INFO");
    const Octeti& fix = radacina.valoare;
    // The fixed block is 52 bytes and opens with its signature word; the versions sit in 32-bit
    // halves, high half at 8 and 16, low half at 12 and 20.
    ASSERT_EQ(fix.size(), 52u);
    EXPECT_EQ(le32(fix, 0), 0xFEEF04BDu);
    EXPECT_EQ(le32(fix, 8), 0x00000001u) << "file version 0.1";
    EXPECT_EQ(le32(fix, 12), 0u) << "file version .0.0";
    EXPECT_EQ(le32(fix, 16), 0x00000001u) << "product version 0.1";
    EXPECT_EQ(le32(fix, 20), 0u) << "product version .0.0";
    EXPECT_EQ(le32(fix, 28), 0u) << "no flags";
    EXPECT_EQ(le32(fix, 32), 0x00040004u) << "VOS_NT_WINDOWS32";
    EXPECT_EQ(le32(fix, 36), 1u) << "VFT_APP";

    const Nod* siruri = copil(radacina, u"StringFileInfo");
    ASSERT_TRUE(siruri);
    ASSERT_EQ(siruri->copii.size(), 1u);
    const Nod& tabel = siruri->copii[0];
    // The table key's language and code-page halves must match the two little-endian words of
    // `Translation` checked at the end.
    EXPECT_EQ(tabel.cheie, u"000004b0");
    std::map<std::u16string, std::u16string> valori;
    for (const Nod& v : tabel.copii) valori[v.cheie] = text_utf16(v.valoare);
    EXPECT_EQ(valori[u"FileDescription"], u"Meruva POS");
    EXPECT_EQ(valori[u"ProductName"], u"Meruva POS");
    EXPECT_EQ(valori[u"FileVersion"], u"0.1.0");
    EXPECT_EQ(valori[u"ProductVersion"], u"0.1.0");

    const Nod* variabile = copil(radacina, u"VarFileInfo");
    ASSERT_TRUE(variabile);
    const Nod* traducere = copil(*variabile, u"Translation");
    ASSERT_TRUE(traducere);
    EXPECT_EQ(traducere->valoare, (Octeti{0x00, 0x00, 0xB0, 0x04}));
}

TEST_F(Resurse, ManifestulCereDoarControaleleComuneVersiunea6) {
    const Octeti& manifest = resursa(RT_MANIFEST, 1);
    // The embedded manifest must be byte for byte the source file, and must then contain every
    // listed attribute and none of the absent ones.
    EXPECT_EQ(manifest, citeste(SURSE / "src/resources/meruva-pos.exe.manifest"));
    std::string text(manifest.begin(), manifest.end());
    for (std::string_view parte : {R"(manifestVersion="1.0")", R"(type="win32")",
                                   R"(name="Microsoft.Windows.Common-Controls")",
                                   R"(version="6.0.0.0")", R"(processorArchitecture="*")",
                                   R"(publicKeyToken="6595b64144ccf1df")", R"(language="*")"}) {
        EXPECT_NE(text.find(parte), std::string::npos) << parte;
    }
    for (std::string_view absent : {"requestedExecutionLevel", "dpiAware", "dpiAwareness"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

TEST(Iconite, FisiereleDeIconiteAuMarimileLor) {
    struct Caz {
        const char* fisier;
        std::uint32_t latura;
    } cazuri[] = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};
    for (const Caz& c : cazuri) {
        EXPECT_EQ(marime_png(citeste(SURSE / "icons" / c.fisier)),
                  std::make_pair(c.latura, c.latura))
            << c.fisier;
    }

    // The icns file opens with "icns" and its big-endian total length, which must equal the file
    // size; each entry has a 4-character type, a big-endian length that includes its own 8-byte
    // header, and then a PNG.
    Octeti icns = citeste(SURSE / "icons/icon.icns");
    ASSERT_GE(icns.size(), 8u);
    EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
    EXPECT_EQ(be32(icns, 4), icns.size());
    const std::map<std::string, std::uint32_t> laturi = {
        {"icp4", 16},   {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}, {"ic09", 512},
        {"ic10", 1024}, {"ic11", 32}, {"ic12", 64}, {"ic13", 256}, {"ic14", 512}};
    std::size_t intrari = 0;
    for (std::size_t i = 8; i + 8 <= icns.size(); i += be32(icns, i + 4), ++intrari) {
        std::string tip(icns.begin() + i, icns.begin() + i + 4);
        ASSERT_TRUE(laturi.contains(tip)) << tip;
        std::uint32_t l = laturi.at(tip);
        EXPECT_EQ(marime_png(felie(icns, i + 8, be32(icns, i + 4) - 8)), std::make_pair(l, l))
            << tip;
    }
    // There must be exactly as many entries as known types, eleven.
    EXPECT_EQ(intrari, laturi.size());
}

// The window's icon is the same picture as the executable's 16 x 16 icon.
TEST(Iconite, IconitaFerestreiEsteImagineaDe16DinIco) {
    Octeti ico = citeste(SURSE / "icons/icon.ico");
    ASSERT_GE(ico.size(), 6u + 16);
    ASSERT_EQ(ico[6], 16) << "the first image is the 16 x 16 one";
    // The ICO directory starts at byte 6; the first entry's width is at 6, its image size at 6 + 8
    // and its offset at 6 + 12.
    Octeti bmp = felie(ico, le32(ico, 6 + 12), le32(ico, 6 + 8));
    // A 40-byte bitmap header, then 16 × 16 pixels of four bytes each.
    ASSERT_GE(bmp.size(), 40u + 16 * 16 * 4);
    Octeti rgba;
    for (int y = 15; y >= 0; --y) {  // rows are stored from the bottom, as BGRA
        for (int x = 0; x < 16; ++x) {
            // Each pixel sits past the 40-byte header, and its bytes are reordered from BGRA to
            // RGBA while the rows are walked top row first.
            std::size_t p = 40 + (static_cast<std::size_t>(y) * 16 + x) * 4;
            rgba.insert(rgba.end(), {bmp[p + 2], bmp[p + 1], bmp[p], bmp[p + 3]});
        }
    }
    auto fereastra = icoana_fereastra_rgba();
    // 16 × 16 pixels × 4 bytes = 1024.
    ASSERT_EQ(fereastra.size(), 1024u);
    EXPECT_EQ(Octeti(fereastra.begin(), fereastra.end()), rgba);
}

}  // namespace
}  // namespace meruva
