/*
 * Fixes the bridge's grants at build time: a list of the 98 plugin commands sorted at compile
 * time, a glob matcher, and the assembly of the one Context the host reads afterwards. The sorted
 * list lets comanda_admisa test a command name by binary search. potrivire_model serves both the
 * window-label check and the link opener's URL scope.
 */
#include "host/config.hpp"

#include <algorithm>
#include <array>

#include "host/icon.hpp"

namespace meruva {

namespace {

// The array's size must equal the number of names listed: more names is a compile error, and fewer
// leaves empty entries that sort to the front.
constexpr std::array<std::string_view, 98> COMENZI = [] {
    std::array<std::string_view, 98> c = {
        // app
        "plugin:app|bundle_type",
        "plugin:app|host_version",
        "plugin:app|identifier",
        "plugin:app|name",
        "plugin:app|register_listener",
        "plugin:app|remove_listener",
        "plugin:app|supports_multiple_windows",
        "plugin:app|version",
        // event
        "plugin:event|emit",
        "plugin:event|emit_to",
        "plugin:event|listen",
        "plugin:event|unlisten",
        // image
        "plugin:image|from_bytes",
        "plugin:image|from_path",
        "plugin:image|new",
        "plugin:image|rgba",
        "plugin:image|size",
        // menu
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
        // opener
        "plugin:opener|open_url",
        "plugin:opener|reveal_item_in_dir",
        // path
        "plugin:path|basename",
        "plugin:path|dirname",
        "plugin:path|extname",
        "plugin:path|is_absolute",
        "plugin:path|join",
        "plugin:path|normalize",
        "plugin:path|resolve",
        "plugin:path|resolve_directory",
        // resources
        "plugin:resources|close",
        // sql
        "plugin:sql|close",
        "plugin:sql|execute",
        "plugin:sql|load",
        "plugin:sql|select",
        // tray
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
        // webview
        "plugin:webview|get_all_webviews",
        "plugin:webview|internal_toggle_devtools",
        "plugin:webview|webview_position",
        "plugin:webview|webview_size",
        // window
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
    // Sorting happens in the initializer, so the grouped order above needs no upkeep. The
    // comparison is byte order, the same order std::binary_search in comanda_admisa relies on.
    std::sort(c.begin(), c.end());
    return c;
}();

}  // namespace

std::span<const std::string_view> comenzi_admise() { return COMENZI; }

// Matches greedily with one saved point: on a mismatch after a '*', the star takes one more
// character and matching resumes. For example, "*.com" against "a.b.com" first fails at "b", then
// the star grows to "a.b" and ".com" matches the rest.
bool potrivire_model(std::string_view model, std::string_view text) {
    // Iterative glob with backtracking to the last "*".
    std::size_t m = 0, t = 0, stea = std::string_view::npos, revenire = 0;
    while (t < text.size()) {
        if (m < model.size() && model[m] == '*') {
            stea = m++;
            revenire = t;
        } else if (m < model.size() && model[m] == text[t]) {
            ++m;
            ++t;
        } else if (stea != std::string_view::npos) {
            m = stea + 1;
            t = ++revenire;
        } else {
            return false;
        }
    }
    while (m < model.size() && model[m] == '*') ++m;
    // Trailing stars match an empty rest, so "mailto:*" takes "mailto:" itself; a model with no
    // '*' must equal the text exactly, as the "main" window pattern does.
    return m == model.size();
}

std::expected<Context, std::string> construieste_context(const TabelaActive& active) {
    Context c;
    // Creates one window with every default from Fereastra, labelled "main", which the grant's
    // only window pattern names exactly.
    c.ferestre.push_back(Fereastra{});
    c.icoana_fereastra = icoana_fereastra_rgba();
    // Copies views of the static names, which live for the whole program, so the grant can outlive
    // this call.
    c.granturi.comenzi_admise.assign(COMENZI.begin(), COMENZI.end());
    c.granturi.grant.ferestre = {"main"};
    // Only these scheme patterns reach the link opener; any other scheme, file: included, is
    // refused by url_in_domeniu.
    c.granturi.domeniu_url_opener = {"mailto:*", "tel:*", "http://*", "https://*"};
    // Stores only a pointer, so the asset table must outlive the context.
    c.active = &active;
    // Nothing here fails, so the result always holds a context.
    return c;
}

}  // namespace meruva
