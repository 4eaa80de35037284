/*
 * Turns one page message into a call for the dispatcher and turns a result back into reply text.
 * The message must parse as a JSON object with a string cmd and must carry this launch's token
 * before its args and caller are read.
 */
#include "host/bridge.hpp"

#include <random>

namespace meruva {

std::string token_nou() {
    std::random_device aleator;
    std::string token;
    constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        auto bucata = aleator();
        // Each draw yields eight hex digits, low nibble first: 0x1a2b3c4d gives "d4c3b2a1", and
        // four draws make the 32 digits.
        for (int j = 0; j < 8; ++j, bucata >>= 4) token.push_back(hex[bucata & 0xf]);
    }
    return token;
}

std::expected<Apel, std::string> admite_mesaj(std::string_view text, const ExpeditorMesaj& exp) {
    boost::system::error_code ec;
    json::value corp = json::parse(text, ec);
    const json::object* mesaj = ec ? nullptr : corp.if_object();
    const json::value* cmd = mesaj ? mesaj->if_contains("cmd") : nullptr;
    if (!cmd || !cmd->is_string()) return std::unexpected(std::string("malformed call"));

    // Frames and pages other than the one the bridge was given to have no token.
    const json::value* token = mesaj->if_contains("token");
    if (!token || !token->is_string() || token->get_string() != exp.token) {
        return std::unexpected(
            std::string("call refused: it does not come from the application's window"));
    }

    Apel apel;
    apel.comanda = std::string(cmd->get_string());
    // Args that are absent or not an object leave the call with empty args instead of refusing it.
    if (const json::value* args = mesaj->if_contains("args"); args && args->is_object()) {
        apel.args = args->get_object();
    }
    apel.fereastra = std::string(exp.fereastra);
    std::string_view uri = exp.uri_pagina;
    apel.pagina_locala = uri.starts_with(exp.origine_locala) &&
                         uri.substr(exp.origine_locala.size()).starts_with('/');
    return apel;
}

std::string text_raspuns(const Rezultat& rezultat) {
    json::object corp;
    if (rezultat)
        corp["ok"] = *rezultat;
    else
        corp["err"] = rezultat.error();
    return json::serialize(corp);
}

}  // namespace meruva
