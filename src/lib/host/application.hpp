// The application as start-up puts it together: the builder collects the plugins (each with
// its page script) and the handler of page calls without creating anything; building it with
// the context initialises the plugins, in registration order, and the dispatcher that routes
// the page's calls to them. Main thread; the built application is then only read, except that
// inchide runs once, at exit.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/apel.hpp"
#include "host/config.hpp"
#include "host/dispatcher.hpp"

namespace meruva {

class Aplicatie {
  public:
    Aplicatie(std::unique_ptr<const Context> context,
              std::map<std::string, std::shared_ptr<Plugin>> pluginuri, HandlerApel handler,
              std::vector<std::string> scripturi);

    const Context& context() const { return *context_; }
    const Dispecer& dispecer() const { return *dispecer_; }
    // The page scripts: the plugins', in registration order, then the one that freezes the
    // standard prototypes when the configuration asks for it.
    const std::vector<std::string>& scripturi() const { return scripturi_; }

    // At exit: every plugin releases what it holds; returns once all of it is released.
    void inchide() const { dispecer_->inchide(); }

  private:
    std::unique_ptr<const Context> context_;
    std::unique_ptr<const Dispecer> dispecer_;
    std::vector<std::string> scripturi_;
};

class ConstructorAplicatie {
  public:
    // Called when the application is built, with the context the application keeps.
    using FabricaPlugin = std::function<std::shared_ptr<Plugin>(const Context&)>;

    ConstructorAplicatie& plugin(std::string nume, FabricaPlugin fabrica,
                                 std::string script_pagina = {});
    ConstructorAplicatie& handler(HandlerApel handler);

    std::unique_ptr<Aplicatie> construieste(Context context) &&;

  private:
    struct Inregistrare {
        std::string nume;
        FabricaPlugin fabrica;
        std::string script;
    };
    std::vector<Inregistrare> pluginuri_;
    HandlerApel handler_;
};

}  // namespace meruva
