// The window bridge's wire format and its admission of a message: what the page's invoke sends
// (one JSON text: token, command, arguments) and what it gets back ({"ok": value} or
// {"err": text}). Pure functions; any thread.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "host/apel.hpp"

namespace meruva {

// A fresh random token for one launch: 32 hex digits.
std::string token_nou();

// What the transport knows about a message besides its text.
struct ExpeditorMesaj {
    std::string_view token;           // this launch's token
    std::string_view uri_pagina;      // the address of the page shown in the calling window
    std::string_view origine_locala;  // "<scheme>://localhost", the embedded page's origin
    std::string_view fereastra;       // label of the calling window
};

// The call a message carries, for the dispatcher; refused (with the text the page gets) when
// it is malformed or lacks this launch's token. Only the embedded page's origin counts as the
// local page.
std::expected<Apel, std::string> admite_mesaj(std::string_view text, const ExpeditorMesaj& exp);

// {"ok": value} or {"err": "text"}.
std::string text_raspuns(const Rezultat& rezultat);

}  // namespace meruva
