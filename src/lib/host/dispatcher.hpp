// Routes one page call: "plugin:NAME|cmd" to the plugin NAME once the grants admit it, every
// other name to the handler of page calls. Platform-independent; both the window and the test
// host use it. Thread: `trimite` is called on the transport's thread (the main thread in the
// window); plugins may answer later from their own threads.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/apel.hpp"
#include "host/config.hpp"

namespace meruva {

// The three checks of a plugin command: admitted name, window label, local page.
bool comanda_admisa(const Granturi& granturi, std::string_view comanda, std::string_view fereastra,
                    bool pagina_locala);

class Dispecer {
  public:
    Dispecer(const Context& context, std::map<std::string, std::shared_ptr<Plugin>> pluginuri,
             HandlerApel handler);

    void trimite(const Apel& apel, Raspuns raspuns) const;

    // Closes every plugin, one after the other, waiting for each.
    void inchide() const;

  private:
    const Context& context_;
    std::map<std::string, std::shared_ptr<Plugin>> pluginuri_;
    HandlerApel handler_;
};

}  // namespace meruva
