/*
 * Tests the compressed asset table: how a request path maps to an entry, that an entry inflates
 * back to its text, the content type for each extension, and that the table built into the program
 * holds the page together with the script and stylesheet it links.
 */
#include "host/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace meruva {
namespace {

// A small table built here, so the lookup rule is checked apart from the page's own build.
struct Fixture {
    std::vector<std::vector<std::uint8_t>> date;
    std::vector<Activ> intrari;
    TabelaActive tabela;

    // Compresses each text with Brotli at quality 5 into a buffer sized by
    // BrotliEncoderMaxCompressedSize plus slack, then trims it to the written size n. The reserve
    // stops date from reallocating, so the spans kept in intrari keep pointing at live buffers.
    explicit Fixture(std::vector<std::pair<std::string_view, std::string>> fisiere) {
        date.reserve(fisiere.size());
        for (auto& [cheie, text] : fisiere) {
            std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
            size_t n = out.size();
            BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                  reinterpret_cast<const std::uint8_t*>(text.data()), &n,
                                  out.data());
            out.resize(n);
            date.push_back(std::move(out));
            intrari.push_back({cheie, date.back(), text.size()});
        }
        tabela.intrari = intrari;
    }
};

TEST(Active, CautareaUrmeazaRegula) {
    Fixture f({{"/assets/a b.css", "spatiu"},
               {"/assets/index-x.css", "css"},
               {"/docs.html", "docs"},
               {"/ghid/index.html", "ghid"},
               {"/index.html", "intrare"}});
    // The cases pin the rule. An empty, root or unknown path falls back to /index.html, and a
    // trailing slash is ignored. Percent escapes are decoded, and a bad escape also falls back. A
    // path without extension finds NAME.html or NAME/index.html.
    struct Caz {
        std::string_view cale, cheie;
    } cazuri[] = {
        {"/", "/index.html"},
        {"//", "/index.html"},
        {"", "/index.html"},
        {"/index.html", "/index.html"},
        {"/index.html/", "/index.html"},
        {"/favicon.ico", "/index.html"},
        {"/assets/index-x.css", "/assets/index-x.css"},
        {"/assets/index-x.css/", "/assets/index-x.css"},
        {"/assets/a%20b.css", "/assets/a b.css"},
        {"/assets/index%2Dx.css", "/assets/index-x.css"},
        {"/docs", "/docs.html"},
        {"/ghid", "/ghid/index.html"},
        {"/ghid/", "/ghid/index.html"},
        {"/assets/%zz", "/index.html"},
    };
    for (const Caz& c : cazuri) {
        const Activ* a = cauta_activ(f.tabela, c.cale);
        ASSERT_NE(a, nullptr) << c.cale;
        EXPECT_EQ(a->cheie, c.cheie) << c.cale;
    }
}

TEST(Active, InflateazaSiTipuri) {
    Fixture f({{"/index.html", std::string(5000, 'x')}});
    auto text = inflateaza(f.intrari[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, std::string(5000, 'x'));
    EXPECT_EQ(tip_continut("/index.html"), "text/html");
    EXPECT_EQ(tip_continut("/assets/index-abc.js"), "text/javascript");
    EXPECT_EQ(tip_continut("/assets/index-abc.css"), "text/css");

    // Keeping half the compressed bytes leaves a cut-off stream, which inflateaza must report as a
    // failure instead of returning part of the text.
    Activ stricat = f.intrari[0];
    stricat.comprimat = stricat.comprimat.first(stricat.comprimat.size() / 2);
    EXPECT_FALSE(inflateaza(stricat));
}

// Finds the module script and stylesheet paths inside the built index.html and checks that each
// resolves to the entry with exactly that key, so the page's own links are served.
TEST(Active, TabelaIncorporataTinePaginaIntreaga) {
    const TabelaActive& t = tabela_active_incorporata();
    const Activ* index = t.gaseste("/index.html");
    ASSERT_NE(index, nullptr);
    auto html = inflateaza(*index);
    ASSERT_TRUE(html);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        *html, m,
        std::regex(R"re(<script type="module" crossorigin src="(/assets/index-[^"]+\.js)")re")))
        << *html;
    const Activ* script = cauta_activ(t, m[1].str());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->cheie, m[1].str());
    ASSERT_TRUE(std::regex_search(
        *html, m,
        std::regex(R"re(<link rel="stylesheet" crossorigin href="(/assets/index-[^"]+\.css)")re")));
    const Activ* stil = cauta_activ(t, m[1].str());
    ASSERT_NE(stil, nullptr);
    EXPECT_EQ(stil->cheie, m[1].str());
    EXPECT_NE(html->find(R"(<div id="root"></div>)"), std::string::npos);
    EXPECT_NE(html->find("<title>Meruva POS</title>"), std::string::npos);
    EXPECT_NE(html->find(R"(<html lang="ro">)"), std::string::npos);
}

}  // namespace
}  // namespace meruva
