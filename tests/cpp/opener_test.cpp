/*
 * Tests the opener plugin's `open_url` command through a fake launcher that records every URL
 * handed to it and returns a result the test chooses. The tests check which URLs reach the
 * launcher, the exact error text the page receives, and that bad arguments and other commands
 * launch nothing. A last test compares the script the window injects with `opener.js` on disk.
 */
#include "host/opener.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/config.hpp"

namespace meruva {
namespace {

// Fake launcher state: `lansate` collects each URL the plugin hands on, in order, and `rezultat`
// is what every launch returns; left default-constructed it holds success.
struct Deschideri {
    std::vector<std::string> lansate;
    std::expected<void, std::string> rezultat;

    // The plugin takes its URL domain from a context built over an empty asset table, and its
    // launcher lambda captures `this`, so the `Deschideri` must outlive the plugin it returns.
    PluginOpener plugin() {
        auto context = construieste_context(TabelaActive{});
        return PluginOpener(context->granturi.domeniu_url_opener, [this](const std::string& url) {
            lansate.push_back(url);
            return rezultat;
        });
    }
};

// The plugin answers through a callback; the test expects that answer before `invoca` returns, and
// when none came it records a failure and hands back the error "no answer" so the caller's checks
// still run.
Rezultat invoca(Plugin& p, std::string_view cmd, json::object args) {
    std::optional<Rezultat> r;
    p.invoca(cmd, args, [&](Rezultat x) { r = std::move(x); });
    EXPECT_TRUE(r.has_value()) << "answered before returning";
    return r.value_or(std::unexpected(std::string("no answer")));
}

TEST(Opener, DomeniulUrlAdmiteWebulPostaSiTelefonul) {
    struct Caz {
        std::string_view url;
        bool admis;
    } cazuri[] = {
        {"https://example.com/meniu?x=1#a", true},
        {"http://example.com", true},
        {"http://", true},
        {"mailto:rezervari@example.com", true},
        {"tel:+40700000000", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"HTTPS://example.com/", false},
        {"https:example.com", false},
        {" https://example.com", false},
        {"meruva://localhost/index.html", false},
        {"", false},
    };
    // One fake and one plugin serve every case; clearing `lansate` before each call makes each
    // check see only that call's launch.
    Deschideri d;
    PluginOpener p = d.plugin();
    for (const Caz& c : cazuri) {
        d.lansate.clear();
        Rezultat r = invoca(p, "open_url", {{"url", c.url}});
        if (c.admis) {
            ASSERT_TRUE(r) << c.url << ": " << r.error();
            EXPECT_TRUE(r->is_null());
            // An admitted URL reaches the launcher exactly once and unchanged, and the page gets a
            // null result.
            EXPECT_EQ(d.lansate, std::vector<std::string>{std::string(c.url)});
        } else {
            ASSERT_FALSE(r) << c.url;
            // A refused URL is named in the error exactly as given, and nothing is launched.
            EXPECT_EQ(r.error(), "Not allowed to open url " + std::string(c.url));
            EXPECT_TRUE(d.lansate.empty()) << c.url;
        }
    }
}

TEST(Opener, EseculAplicatieiImpliciteAjungeLaPagina) {
    Deschideri d;
    // The launcher's failure text must reach the page word for word, with nothing added around it.
    d.rezultat = std::unexpected(std::string("No application is registered as handling this file"));
    PluginOpener p = d.plugin();
    Rezultat r = invoca(p, "open_url", {{"url", "https://example.com/"}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "No application is registered as handling this file");
}

TEST(Opener, ArgumenteGresiteSiAlteComenzi) {
    Deschideri d;
    PluginOpener p = d.plugin();
    // An empty argument object and a wrong-typed `url` both fail before any launch, each with its
    // own message; the last check covers all three calls.
    Rezultat lipsa = invoca(p, "open_url", {});
    ASSERT_FALSE(lipsa);
    EXPECT_EQ(
        lipsa.error(),
        "invalid args `url` for command `open_url`: command open_url missing required key url");
    Rezultat numar = invoca(p, "open_url", {{"url", 5}});
    ASSERT_FALSE(numar);
    EXPECT_EQ(
        numar.error(),
        "invalid args `url` for command `open_url`: invalid type: integer `5`, expected a string");
    Rezultat alta = invoca(p, "reveal_item_in_dir", {{"path", "/etc"}});
    ASSERT_FALSE(alta);
    EXPECT_EQ(alta.error(),
              "Command plugin:opener|reveal_item_in_dir is not supported by this host");
    EXPECT_TRUE(d.lansate.empty());
}

// The browser tests run opener.js itself; the window must inject exactly those bytes.
TEST(Opener, FereastraInjecteazaChiarScriptulTestat) {
    // The source root comes from the build as a string literal joined to this path; binary mode
    // keeps the bytes exactly as stored for the comparison.
    std::ifstream f(MERUVA_SOURCE_DIR "/src/lib/host/opener.js", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A missing file reads as empty, so this catches a wrong path before the byte comparison can
    // mislead.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(script_opener(), text);
}

}  // namespace
}  // namespace meruva
