#include "host/application.hpp"

namespace meruva {

Aplicatie::Aplicatie(std::unique_ptr<const Context> context,
                     std::map<std::string, std::shared_ptr<Plugin>> pluginuri, HandlerApel handler,
                     std::vector<std::string> scripturi)
    : context_(std::move(context)),
      dispecer_(
          std::make_unique<const Dispecer>(*context_, std::move(pluginuri), std::move(handler))),
      scripturi_(std::move(scripturi)) {}

ConstructorAplicatie& ConstructorAplicatie::plugin(std::string nume, FabricaPlugin fabrica,
                                                   std::string script_pagina) {
    pluginuri_.push_back({std::move(nume), std::move(fabrica), std::move(script_pagina)});
    return *this;
}

ConstructorAplicatie& ConstructorAplicatie::handler(HandlerApel handler) {
    handler_ = std::move(handler);
    return *this;
}

std::unique_ptr<Aplicatie> ConstructorAplicatie::construieste(Context context) && {
    auto ctx = std::make_unique<const Context>(std::move(context));
    std::map<std::string, std::shared_ptr<Plugin>> pluginuri;
    std::vector<std::string> scripturi;
    for (Inregistrare& p : pluginuri_) {
        pluginuri[p.nume] = p.fabrica(*ctx);
        if (!p.script.empty()) scripturi.push_back(std::move(p.script));
    }
    return std::make_unique<Aplicatie>(std::move(ctx), std::move(pluginuri), std::move(handler_),
                                       std::move(scripturi));
}

}  // namespace meruva
