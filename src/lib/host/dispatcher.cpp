#include "host/dispatcher.hpp"

#include <algorithm>

namespace meruva {

namespace {
std::string refuz_acl(std::string_view comanda) {
    return "Command " + std::string(comanda) + " not allowed by ACL";
}

// The caller is a window the grant names, and the page it shows is one the grant allows.
bool apelant_admis(const Grant& grant, std::string_view fereastra, bool pagina_locala) {
    bool fereastra_potrivita =
        std::any_of(grant.ferestre.begin(), grant.ferestre.end(),
                    [&](const std::string& model) { return potrivire_model(model, fereastra); });
    return fereastra_potrivita && (pagina_locala || !grant.doar_pagina_locala);
}
}  // namespace

bool comanda_admisa(const Granturi& granturi, std::string_view comanda, std::string_view fereastra,
                    bool pagina_locala) {
    const auto& lista = granturi.comenzi_admise;
    return std::binary_search(lista.begin(), lista.end(), comanda) &&
           apelant_admis(granturi.grant, fereastra, pagina_locala);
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
    if (!apelant_admis(context_.granturi.grant, apel.fereastra, apel.pagina_locala)) {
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
