#include "host/dispatcher.hpp"

#include <algorithm>

namespace meruva {

namespace {
std::string refuz_acl(std::string_view comanda) {
    return "Command " + std::string(comanda) + " not allowed by ACL";
}
}  // namespace

bool comanda_admisa(const Granturi& granturi, std::string_view comanda, std::string_view fereastra,
                    bool pagina_locala) {
    const auto& lista = granturi.comenzi_admise;
    if (!std::binary_search(lista.begin(), lista.end(), comanda)) return false;
    bool fereastra_potrivita =
        std::any_of(granturi.grant.ferestre.begin(), granturi.grant.ferestre.end(),
                    [&](const std::string& model) { return potrivire_model(model, fereastra); });
    if (!fereastra_potrivita) return false;
    return pagina_locala || !granturi.grant.doar_pagina_locala;
}

Dispecer::Dispecer(const Context& context, std::map<std::string, std::shared_ptr<Plugin>> pluginuri,
                   HandlerApel handler)
    : context_(context), pluginuri_(std::move(pluginuri)), handler_(std::move(handler)) {}

void Dispecer::trimite(const Apel& apel, Raspuns raspuns) const {
    constexpr std::string_view prefix = "plugin:";
    if (apel.comanda.starts_with(prefix)) {
        if (!comanda_admisa(context_.granturi, apel.comanda, apel.fereastra, apel.pagina_locala)) {
            raspuns(std::unexpected(refuz_acl(apel.comanda)));
            return;
        }
        std::string_view rest = std::string_view(apel.comanda).substr(prefix.size());
        auto bara = rest.find('|');
        std::string nume(rest.substr(0, bara));
        auto it = pluginuri_.find(nume);
        if (it == pluginuri_.end()) {
            raspuns(std::unexpected("Command " + apel.comanda + " is admitted but plugin " + nume +
                                    " is not part of this host"));
            return;
        }
        it->second->invoca(rest.substr(bara + 1), apel.args, std::move(raspuns));
        return;
    }
    // Hardening: the native commands reach the network and the file system, so only the
    // embedded page of the main window may call them, like the granted plugin commands.
    bool fereastra_potrivita = std::any_of(
        context_.granturi.grant.ferestre.begin(), context_.granturi.grant.ferestre.end(),
        [&](const std::string& m) { return potrivire_model(m, apel.fereastra); });
    if (!fereastra_potrivita || !apel.pagina_locala) {
        raspuns(std::unexpected(refuz_acl(apel.comanda)));
        return;
    }
    if (!handler_ || !handler_(apel, raspuns)) {
        raspuns(std::unexpected("Command " + apel.comanda + " not found"));
    }
}

void Dispecer::inchide() const {
    for (const auto& [nume, plugin] : pluginuri_) plugin->inchide();
}

}  // namespace meruva
