/*
 * Tests the dispatcher's admission of commands, its fallback to a native handler, and the refusal
 * texts of the argument readers. `Banc` builds a `Dispecer` from the built-in asset table's
 * context. It registers one recording plugin under "sql" and a native handler that takes only
 * "tipareste_raw". Its `trimite` wraps each command in an `Apel` and keeps whatever answer the
 * callback delivers. Most checks compare exact error strings, so any change to their wording shows
 * up here as a failure.
 */
#include "host/dispatcher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/args.hpp"
#include "host/config.hpp"

namespace meruva {
namespace {

// Written out again here so that a change to the admitted list shows up as a failing test.
const std::vector<std::string_view> ADMISE = {
    "plugin:app|bundle_type",
    "plugin:app|host_version",
    "plugin:app|identifier",
    "plugin:app|name",
    "plugin:app|register_listener",
    "plugin:app|remove_listener",
    "plugin:app|supports_multiple_windows",
    "plugin:app|version",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:image|from_bytes",
    "plugin:image|from_path",
    "plugin:image|new",
    "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append",
    "plugin:menu|create_default",
    "plugin:menu|get",
    "plugin:menu|insert",
    "plugin:menu|is_checked",
    "plugin:menu|is_enabled",
    "plugin:menu|items",
    "plugin:menu|new",
    "plugin:menu|popup",
    "plugin:menu|prepend",
    "plugin:menu|remove",
    "plugin:menu|remove_at",
    "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp",
    "plugin:menu|set_checked",
    "plugin:menu|set_enabled",
    "plugin:menu|set_icon",
    "plugin:menu|set_text",
    "plugin:menu|text",
    "plugin:opener|open_url",
    "plugin:opener|reveal_item_in_dir",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|join",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:path|resolve_directory",
    "plugin:resources|close",
    "plugin:sql|close",
    "plugin:sql|execute",
    "plugin:sql|load",
    "plugin:sql|select",
    "plugin:tray|get_by_id",
    "plugin:tray|new",
    "plugin:tray|remove_by_id",
    "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template",
    "plugin:tray|set_icon_with_as_template",
    "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path",
    "plugin:tray|set_title",
    "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    "plugin:webview|get_all_webviews",
    "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:window|activity_name",
    "plugin:window|available_monitors",
    "plugin:window|current_monitor",
    "plugin:window|cursor_position",
    "plugin:window|get_all_windows",
    "plugin:window|inner_position",
    "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|is_always_on_top",
    "plugin:window|is_closable",
    "plugin:window|is_decorated",
    "plugin:window|is_enabled",
    "plugin:window|is_focused",
    "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable",
    "plugin:window|is_maximized",
    "plugin:window|is_minimizable",
    "plugin:window|is_minimized",
    "plugin:window|is_resizable",
    "plugin:window|is_visible",
    "plugin:window|monitor_from_point",
    "plugin:window|outer_position",
    "plugin:window|outer_size",
    "plugin:window|primary_monitor",
    "plugin:window|scale_factor",
    "plugin:window|scene_identifier",
    "plugin:window|theme",
    "plugin:window|title",
};

// Records what reached it and answers with the command it was given.
class PluginEcou : public Plugin {
  public:
    // Command names in the order the plugin received them; a refused call must never add one here.
    std::vector<std::string> primite;
    void invoca(std::string_view cmd, const json::object&, Raspuns r) override {
        // The plugin gets only the part after "|", so "plugin:sql|close" arrives as "close".
        primite.emplace_back(cmd);
        // Answering with the command itself lets a test tell which call produced which answer.
        r(json::value(std::string(cmd)));
    }
};

struct Banc {
    Context context = *construieste_context(tabela_active_incorporata());
    std::shared_ptr<PluginEcou> sql = std::make_shared<PluginEcou>();
    std::vector<std::string> native;
    // Returning false declines the call, and the dispatcher then answers "not found". Only the
    // exact name "tipareste_raw" is taken, and it is answered with null.
    Dispecer dispecer{context, {{"sql", sql}}, [this](const Apel& a, const Raspuns& r) {
                          if (a.comanda != "tipareste_raw") return false;
                          native.push_back(a.comanda);
                          r(json::value(nullptr));
                          return true;
                      }};

    Rezultat trimite(std::string cmd, std::string fereastra = "main", bool local = true) {
        // Stays "no answer" if the callback has not run by the time `dispecer.trimite` returns.
        Rezultat rez = std::unexpected("no answer");
        // Empty args; the defaults, window "main" and a local page, are the only pair admitted.
        dispecer.trimite(Apel{std::move(cmd), {}, std::move(fereastra), local},
                         [&](Rezultat r) { rez = std::move(r); });
        return rez;
    }
};

TEST(Admitere, ListaAdmisaEsteExactCeaAGrantului) {
    auto lista = comenzi_admise();
    // The list from `comenzi_admise` is compared against a sorted copy, so both its order and its
    // content must match.
    std::vector<std::string_view> admise(lista.begin(), lista.end());
    std::vector<std::string_view> asteptate = ADMISE;
    std::sort(asteptate.begin(), asteptate.end());
    // 98 is the number of entries in ADMISE.
    EXPECT_EQ(admise.size(), 98u);
    EXPECT_EQ(admise, asteptate);
}

TEST(Admitere, CeleTreiVerificari) {
    Banc b;
    EXPECT_EQ(b.trimite("plugin:sql|close"), Rezultat(json::value("close")));
    EXPECT_EQ(b.trimite("plugin:sql|select"), Rezultat(json::value("select")));

    // Each refused case breaks exactly one check. A name must match exactly: a different case or a
    // trailing space fails. "opener|open_path" is not admitted at all. The window must be exactly
    // "main", so "main2" and "" fail too. The last case has a page that is not local.
    struct Caz {
        std::string cmd, fereastra;
        bool local;
    } refuzate[] = {
        {"plugin:opener|open_path", "main", true}, {"plugin:sql|Select", "main", true},
        {"plugin:sql|select ", "main", true},      {"plugin:sql|select", "secundara", true},
        {"plugin:sql|select", "main2", true},      {"plugin:sql|select", "", true},
        {"plugin:sql|select", "main", false},
    };
    for (const Caz& c : refuzate) {
        EXPECT_EQ(b.trimite(c.cmd, c.fereastra, c.local),
                  Rezultat(std::unexpected("Command " + c.cmd + " not allowed by ACL")))
            << c.cmd << " " << c.fereastra;
    }
    // Only the two admitted calls reached the plugin; the seven refused ones never did.
    EXPECT_EQ(b.sql->primite, (std::vector<std::string>{"close", "select"}));
}

// A pattern without '*' must equal the whole text. A '*' matches any run of characters, but the
// literal parts must still line up to the end. So "a*b*c" rejects "axxbyy", which does not end in
// "c".
TEST(Admitere, PotrivireModel) {
    EXPECT_TRUE(potrivire_model("main", "main"));
    EXPECT_FALSE(potrivire_model("main", "mainx"));
    EXPECT_TRUE(potrivire_model("https://*", "https://exemplu.ro/a"));
    EXPECT_FALSE(potrivire_model("https://*", "http://exemplu.ro"));
    EXPECT_TRUE(potrivire_model("a*b*c", "axxbyyc"));
    EXPECT_FALSE(potrivire_model("a*b*c", "axxbyy"));
}

TEST(Dispecer, ComenziNativeSiNecunoscute) {
    Banc b;
    EXPECT_EQ(b.trimite("tipareste_raw"), Rezultat(json::value(nullptr)));
    // Native names are matched exactly, and unknown names are reported as "not found", not as
    // refused.
    for (std::string nume : {"x", "Tipareste_raw", "tipareste_raw ", "TIPARESTE_RAW"}) {
        EXPECT_EQ(b.trimite(nume), Rezultat(std::unexpected("Command " + nume + " not found")));
    }
    // Native commands reach the network and the disk: only the main window's own page.
    EXPECT_EQ(b.trimite("tipareste_raw", "altceva"),
              Rezultat(std::unexpected("Command tipareste_raw not allowed by ACL")));
    EXPECT_EQ(b.trimite("tipareste_raw", "main", false),
              Rezultat(std::unexpected("Command tipareste_raw not allowed by ACL")));
    // Only the first call got through, so the window and origin checks run before the native
    // handler is tried.
    EXPECT_EQ(b.native.size(), 1u);

    // Admitted, but this host has no window plugin.
    auto r = b.trimite("plugin:window|title");
    // The call passes admission but no "window" plugin is registered, so the error names the
    // missing plugin instead of the ACL.
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("plugin window"), std::string::npos);
}

// Each refusal reads "invalid args `key` for command `cmd`: " followed by a reason. The reason
// names the JSON type found, with its value where there is one, and the type that was expected.
TEST(Argumente, TexteleDeRefuz) {
    json::object args = json::parse(R"({"s":"t","n":5,"f":1.5,"z":null,"b":true,"a":[1,256],
        "m":{},"neg":[-1],"fr":[1.5],"txt":"abc","ok":[0,255]})")
                            .as_object();
    EXPECT_EQ(*arg_text(args, "cmd", "s"), "t");
    EXPECT_EQ(arg_text(args, "cmd", "lipsa").error(),
              "invalid args `lipsa` for command `cmd`: command cmd missing required key lipsa");
    EXPECT_EQ(arg_text(args, "cmd", "n").error(),
              "invalid args `n` for command `cmd`: invalid type: integer `5`, expected a string");
    EXPECT_EQ(arg_text(args, "cmd", "f").error(),
              "invalid args `f` for command `cmd`: invalid type: floating point `1.5`, expected a "
              "string");
    EXPECT_EQ(arg_text(args, "cmd", "z").error(),
              "invalid args `z` for command `cmd`: invalid type: null, expected a string");
    EXPECT_EQ(arg_text(args, "cmd", "m").error(),
              "invalid args `m` for command `cmd`: invalid type: map, expected a string");
    // The array [1,256] is refused because of its second element; each element must fit in 0..255.
    EXPECT_EQ(arg_octeti(args, "d", "a").error(),
              "invalid args `a` for command `d`: invalid value: integer `256`, expected u8");
    EXPECT_EQ(arg_octeti(args, "d", "neg").error(),
              "invalid args `neg` for command `d`: invalid value: integer `-1`, expected u8");
    EXPECT_EQ(arg_octeti(args, "d", "fr").error(),
              "invalid args `fr` for command `d`: invalid type: floating point `1.5`, expected u8");
    // A string is not taken as bytes; `arg_octeti` wants a sequence.
    EXPECT_EQ(
        arg_octeti(args, "d", "txt").error(),
        "invalid args `txt` for command `d`: invalid type: string \"abc\", expected a sequence");
    EXPECT_EQ(*arg_octeti(args, "d", "ok"), (std::vector<std::uint8_t>{0, 255}));
    // A missing optional key gives an empty optional rather than an error.
    EXPECT_EQ(*arg_text_optional(args, "d", "lipsa"), std::nullopt);
}

}  // namespace
}  // namespace meruva
