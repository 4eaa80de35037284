// The application's configuration, fixed by the build: identity, the one window, the page's
// security settings, icons, the admitted commands and the embedded assets. Assembled once by
// construieste_context at start-up and only read afterwards, from any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets.hpp"

namespace meruva {

inline constexpr std::string_view NUME_PRODUS = "Meruva POS";
inline constexpr std::string_view VERSIUNE = "0.1.0";
inline constexpr std::string_view IDENTIFICATOR = "ro.meruva.pos";

struct Fereastra {
    std::string eticheta = "main";
    bool creata_la_pornire = true;
    std::string pagina = "index.html";
    std::string titlu{NUME_PRODUS};
    int latime = 1280, inaltime = 800;
    int latime_minima = 1024, inaltime_minima = 700;
    bool redimensionabila = true, maximizabila = true, minimizabila = true, inchidibila = true;
    bool decorata = true, vizibila = true, focalizata = true, focalizabila = true;
    bool ecran_complet = false, maximizata = false, transparenta = false;
    bool mereu_deasupra = false, mereu_dedesubt = false, pe_toate_birourile = false;
    bool ascunsa_din_bara = false;
    bool drag_drop = true;          // drops onto the window are the host's, never the page's
    bool scurtaturi_zoom = false;   // Ctrl with +, -, 0 or the wheel zooms the page
    bool navigare_privata = false;  // the web view stores no browsing data
    bool scripturi = true;
};

struct Securitate {
    // The standard objects' prototypes frozen before the page's own script runs.
    bool prototipuri_inghetate = false;
};

struct Grant {
    std::vector<std::string> ferestre;  // window label patterns
    bool doar_pagina_locala = true;
};

struct Granturi {
    std::vector<std::string_view> comenzi_admise;  // sorted, full "plugin:x|y" names
    Grant grant;                                   // the one grant all of them come from
    std::vector<std::string> domeniu_url_opener;   // the link opener's URL scope, in order
};

struct Context {
    std::string nume_produs{NUME_PRODUS};
    std::string versiune{VERSIUNE};
    std::string identificator{IDENTIFICATOR};
    std::vector<Fereastra> ferestre;
    Securitate securitate;
    std::span<const std::uint8_t> icoana_fereastra;  // 16 x 16 RGBA, 1024 bytes
    Granturi granturi;
    const TabelaActive* active = nullptr;
};

std::expected<Context, std::string> construieste_context(const TabelaActive& active);

// The 98 commands the grant admits.
std::span<const std::string_view> comenzi_admise();

// A "*" matches any run of characters; everything else matches itself.
bool potrivire_model(std::string_view model, std::string_view text);

}  // namespace meruva
