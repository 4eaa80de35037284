// The parts of the GTK host that the window code wires together: the private scheme that
// serves the embedded page, and the bridge that carries the page's calls. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "host/assets.hpp"
#include "host/dispatcher.hpp"

namespace meruva {

inline constexpr std::string_view SCHEMA = "meruva";
inline constexpr std::string_view ORIGINE_LOCALA = "meruva://localhost";

// Answers every request of the scheme from the asset table. The table outlives the context.
void inregistreaza_schema(WebKitWebContext* context, const TabelaActive& active);

// The bridge of one web view: its script (first of the page scripts) and the handler of its
// messages. `fereastra` and `dispecer` outlive the web view.
struct Punte {
    WebKitWebView* view = nullptr;
    std::string fereastra;
    std::string token;
    const Dispecer* dispecer = nullptr;
};
std::string script_punte_cu_token(std::string_view token);
void leaga_punte(WebKitUserContentManager* continut, Punte* punte);

// Runs `functie(date)`, then `elibereaza(date)`, on the main loop's thread: at once when called
// there, so that an answer given inside the page's request goes back before the request ends;
// otherwise queued for the loop. Never on a thread that does not own the loop, not even once
// the loop has ended.
void pe_firul_buclei(GSourceFunc functie, gpointer date, GDestroyNotify elibereaza);

// The bridge script, as written in bridge.js.
std::string_view script_punte();

}  // namespace meruva
