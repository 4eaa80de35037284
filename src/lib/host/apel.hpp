// One call of the page to the host, and the types every command handler shares.
// A Raspuns must be called exactly once, from any thread; the transport that made it
// takes care of getting the answer back to the page.
#pragma once

#include <boost/json.hpp>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace meruva {

namespace json = boost::json;

// The page's promise resolves with the value or rejects with the text.
using Rezultat = std::expected<json::value, std::string>;
using Raspuns = std::function<void(Rezultat)>;

struct Apel {
    std::string comanda;    // full name as sent, e.g. "plugin:sql|select" or "tipareste_raw"
    json::object args;      // the named arguments
    std::string fereastra;  // label of the calling window
    bool pagina_locala;     // the caller is the page served from the embedded assets
};

// A plugin takes the calls "plugin:NAME|cmd" once they are admitted.
class Plugin {
  public:
    virtual ~Plugin() = default;
    // `cmd` is the part after "|". May answer later, from another thread.
    virtual void invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) = 0;
    // At exit, on the main thread: release everything and wait until it is released.
    virtual void inchide() {}
};

// The handler of every call that does not begin with "plugin:". Returns false when it does not
// know the command (then it has not answered); otherwise it has answered before returning.
using HandlerApel = std::function<bool(const Apel&, const Raspuns&)>;

}  // namespace meruva
