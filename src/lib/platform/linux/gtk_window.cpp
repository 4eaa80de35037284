#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <vector>

#include "host/bridge.hpp"
#include "platform/data_folder.hpp"
#include "platform/linux/gtk_web_view.hpp"
#include "platform/window.hpp"

namespace meruva {

namespace {

struct FereastraDeschisa {
    GtkWidget* fereastra = nullptr;
    Punte punte;
};

struct Bucla {
    const Aplicatie* aplicatie = nullptr;
    WebKitWebContext* web = nullptr;
    std::string token;
    std::vector<std::unique_ptr<FereastraDeschisa>> ferestre;
    int deschise = 0;
    std::optional<std::string> eroare;
};

bool adresa_locala(std::string_view uri) {
    if (uri == "about:blank" || uri == "about:srcdoc") return true;
    return uri.starts_with(ORIGINE_LOCALA) && uri.substr(ORIGINE_LOCALA.size()).starts_with('/');
}

// The web view stays on the embedded page: every navigation elsewhere is refused, and no
// second window is opened from the page (links for a browser go through the link opener).
gboolean decide(WebKitWebView*, WebKitPolicyDecision* decizie, WebKitPolicyDecisionType tip,
                gpointer) {
    if (tip == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decizie);
        return TRUE;
    }
    if (tip != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* actiune = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decizie));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(actiune));
    if (uri && adresa_locala(uri)) return FALSE;
    webkit_policy_decision_ignore(decizie);
    return TRUE;
}

// A page process that dies would leave the till blank until someone restarts the program: load
// the page again, the orders are all in the database. A page that dies again within seconds is
// left alone rather than reloaded in a loop.
void proces_pagina_terminat(WebKitWebView* view, WebKitWebProcessTerminationReason motiv,
                            gpointer) {
    static gint64 ultima_reincarcare = 0;
    if (motiv == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    const gint64 acum = g_get_monotonic_time();
    if (ultima_reincarcare != 0 && acum - ultima_reincarcare < 10 * G_USEC_PER_SEC) return;
    ultima_reincarcare = acum;
    webkit_web_view_reload(view);
}

void fereastra_inchisa(GtkWidget*, gpointer date) {
    auto* bucla = static_cast<Bucla*>(date);
    if (--bucla->deschise == 0) gtk_main_quit();
}

GdkPixbuf* icoana(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != 16 * 16 * 4) return nullptr;
    GBytes* octeti = g_bytes_new(rgba.data(), rgba.size());
    GdkPixbuf* p = gdk_pixbuf_new_from_bytes(octeti, GDK_COLORSPACE_RGB, TRUE, 8, 16, 16, 16 * 4);
    g_bytes_unref(octeti);
    return p;
}

// What the window manager may do to the window, as its Motif hints: everything but what the
// window refuses. Set once GTK has realized the window, after its own hint for a window that
// cannot be closed, which this one includes.
void fereastra_realizata(GtkWidget* w, gpointer date) {
    const auto& f = *static_cast<const Fereastra*>(date);
    int refuzate = 0;
    if (!f.maximizabila) refuzate |= GDK_FUNC_MAXIMIZE;
    if (!f.minimizabila) refuzate |= GDK_FUNC_MINIMIZE;
    if (!f.inchidibila) refuzate |= GDK_FUNC_CLOSE;
    if (refuzate != 0)
        gdk_window_set_functions(gtk_widget_get_window(w),
                                 static_cast<GdkWMFunction>(GDK_FUNC_ALL | refuzate));
}

// Drops onto the window are the host's: it has no use for them and refuses every one, so the
// page never receives dropped data and a dropped file never reaches the navigation policy.
gboolean refuza_miscarea(GtkWidget*, GdkDragContext* c, gint, gint, guint timp, gpointer) {
    gdk_drag_status(c, static_cast<GdkDragAction>(0), timp);
    return TRUE;
}

gboolean refuza_lasarea(GtkWidget*, GdkDragContext* c, gint, gint, guint timp, gpointer) {
    gtk_drag_finish(c, FALSE, FALSE, timp);
    return TRUE;
}

// The zoom shortcuts of a browser, which WebKitGTK leaves to the application.
void schimba_zoom(WebKitWebView* view, int pas) {
    constexpr double FACTOR = 1.1;
    const double acum = webkit_web_view_get_zoom_level(view);
    webkit_web_view_set_zoom_level(view, pas == 0 ? 1.0 : pas > 0 ? acum * FACTOR : acum / FACTOR);
}

gboolean tasta_zoom(GtkWidget*, GdkEventKey* e, gpointer view) {
    if (!(e->state & GDK_CONTROL_MASK)) return FALSE;
    switch (e->keyval) {
        case GDK_KEY_plus:
        case GDK_KEY_equal:
        case GDK_KEY_KP_Add:
            schimba_zoom(WEBKIT_WEB_VIEW(view), 1);
            return TRUE;
        case GDK_KEY_minus:
        case GDK_KEY_KP_Subtract:
            schimba_zoom(WEBKIT_WEB_VIEW(view), -1);
            return TRUE;
        case GDK_KEY_0:
        case GDK_KEY_KP_0:
            schimba_zoom(WEBKIT_WEB_VIEW(view), 0);
            return TRUE;
        default:
            return FALSE;
    }
}

gboolean rotita_zoom(GtkWidget* view, GdkEventScroll* e, gpointer) {
    if (!(e->state & GDK_CONTROL_MASK)) return FALSE;
    double dx = 0, dy = 0;
    if (e->direction == GDK_SCROLL_UP) dy = -1;
    if (e->direction == GDK_SCROLL_DOWN) dy = 1;
    if (e->direction == GDK_SCROLL_SMOOTH)
        gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(e), &dx, &dy);
    if (dy != 0) schimba_zoom(WEBKIT_WEB_VIEW(view), dy < 0 ? 1 : -1);
    return TRUE;
}

void aplica_setari(GtkWindow* w, const Fereastra& f, std::span<const std::uint8_t> rgba) {
    gtk_window_set_title(w, f.titlu.c_str());
    gtk_window_set_default_size(w, f.latime, f.inaltime);
    GdkGeometry geometrie{};
    geometrie.min_width = f.latime_minima;
    geometrie.min_height = f.inaltime_minima;
    gtk_window_set_geometry_hints(w, nullptr, &geometrie, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(w, f.redimensionabila);
    gtk_window_set_decorated(w, f.decorata);
    gtk_window_set_deletable(w, f.inchidibila);
    gtk_window_set_keep_above(w, f.mereu_deasupra);
    gtk_window_set_keep_below(w, f.mereu_dedesubt);
    gtk_window_set_skip_taskbar_hint(w, f.ascunsa_din_bara);
    gtk_window_set_accept_focus(w, f.focalizabila);
    gtk_window_set_focus_on_map(w, f.focalizata);
    if (f.pe_toate_birourile) gtk_window_stick(w);
    if (f.maximizata) gtk_window_maximize(w);
    if (f.ecran_complet) gtk_window_fullscreen(w);
    g_signal_connect_after(w, "realize", G_CALLBACK(fereastra_realizata),
                           const_cast<Fereastra*>(&f));
    if (f.transparenta) {
        if (GdkVisual* v = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(w))))
            gtk_widget_set_visual(GTK_WIDGET(w), v);
        gtk_widget_set_app_paintable(GTK_WIDGET(w), TRUE);
    }
    if (GdkPixbuf* p = icoana(rgba)) {
        gtk_window_set_icon(w, p);
        g_object_unref(p);
    }
}

std::expected<void, std::string> deschide(Bucla& bucla, const Fereastra& f) {
    const Context& context = bucla.aplicatie->context();
    auto deschisa = std::make_unique<FereastraDeschisa>();

    WebKitUserContentManager* continut = webkit_user_content_manager_new();
    deschisa->punte = {
        .fereastra = f.eticheta, .token = bucla.token, .dispecer = &bucla.aplicatie->dispecer()};
    leaga_punte(continut, &deschisa->punte);
    for (const std::string& sursa : bucla.aplicatie->scripturi()) {
        WebKitUserScript* s =
            webkit_user_script_new(sursa.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(continut, s);
        webkit_user_script_unref(s);
    }

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", bucla.web,
                                              "user-content-manager", continut, "is-ephemeral",
                                              static_cast<gboolean>(f.navigare_privata), nullptr));
    g_object_unref(continut);
    if (!view) return std::unexpected(std::string("the web view could not be created"));
    deschisa->punte.view = view;

    WebKitSettings* setari = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_javascript(setari, f.scripturi);
    // The page is flat boxes and text: compositing on the GPU buys it nothing, and without a GPU
    // (the usual till) it runs on a software rasteriser that doubles the first paint and the
    // web process's memory.
    webkit_settings_set_hardware_acceleration_policy(setari,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
#ifdef NDEBUG
    webkit_settings_set_enable_developer_extras(setari, FALSE);
#else
    webkit_settings_set_enable_developer_extras(setari, TRUE);
#endif
    if (f.transparenta) {
        const GdkRGBA nimic{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &nimic);
    }
    if (f.drag_drop) {
        g_signal_connect(view, "drag-motion", G_CALLBACK(refuza_miscarea), nullptr);
        g_signal_connect(view, "drag-drop", G_CALLBACK(refuza_lasarea), nullptr);
    }
    if (f.scurtaturi_zoom) g_signal_connect(view, "scroll-event", G_CALLBACK(rotita_zoom), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(proces_pagina_terminat), nullptr);

    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    aplica_setari(GTK_WINDOW(w), f, context.icoana_fereastra);
    if (f.scurtaturi_zoom) g_signal_connect(w, "key-press-event", G_CALLBACK(tasta_zoom), view);
    gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(view));
    g_signal_connect(w, "destroy", G_CALLBACK(fereastra_inchisa), &bucla);
    deschisa->fereastra = w;
    ++bucla.deschise;

    std::string pagina = std::string(ORIGINE_LOCALA) + "/" + f.pagina;
    webkit_web_view_load_uri(view, pagina.c_str());
    if (f.vizibila) gtk_widget_show_all(w);
    bucla.ferestre.push_back(std::move(deschisa));
    return {};
}

// The web view keeps its data between runs beside the application's data folder, not inside
// it: WebKit writes its salts there as soon as it starts, and the database's folder is first
// made by the page's first load.
std::expected<WebKitWebContext*, std::string> context_web(const Context& context) {
    auto folder = folder_date_aplicatie(context.identificator + ".webview");
    if (!folder) return std::unexpected(folder.error());
    std::string date = folder->string();
    std::string cache =
        (std::filesystem::path(g_get_user_cache_dir()) / context.identificator).string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", date.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_set_cache_model(web, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    inregistreaza_schema(web, *context.active);
    return web;
}

gboolean la_pornire(gpointer date) {
    auto* bucla = static_cast<Bucla*>(date);
    const Context& context = bucla->aplicatie->context();
    auto web = context_web(context);
    if (!web) {
        bucla->eroare = web.error();
    } else {
        bucla->web = *web;
        for (const Fereastra& f : context.ferestre) {
            if (!f.creata_la_pornire) continue;
            if (auto d = deschide(*bucla, f); !d) {
                bucla->eroare = d.error();
                break;
            }
        }
    }
    if (bucla->eroare || bucla->deschise == 0) gtk_main_quit();
    return G_SOURCE_REMOVE;
}

}  // namespace

std::expected<void, std::string> pregateste_interfata() {
    g_set_prgname("meruva-pos");
    if (!gtk_init_check(nullptr, nullptr)) {
        return std::unexpected(std::string("cannot open the display"));
    }
    return {};
}

std::expected<void, std::string> ruleaza_bucla(const Aplicatie& aplicatie) {
    Bucla bucla;
    bucla.aplicatie = &aplicatie;
    bucla.token = token_nou();
    g_idle_add(la_pornire, &bucla);
    gtk_main();
    if (bucla.eroare) {
        for (auto& f : bucla.ferestre) {
            g_signal_handlers_disconnect_by_data(f->fereastra, &bucla);
            gtk_widget_destroy(f->fereastra);
        }
    }
    if (bucla.web) g_object_unref(bucla.web);
    if (bucla.eroare) return std::unexpected(*bucla.eroare);
    return {};
}

}  // namespace meruva
