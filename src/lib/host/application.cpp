/*
 * Builds the application from what the builder collected: construieste hands each plugin factory
 * the context the application will own, gathers the non-empty page scripts in registration order,
 * adds the prototype-freezing script last when the security settings ask for it, and passes it all
 * to Aplicatie, whose constructor makes the dispatcher over that context, the plugins and the
 * handler.
 */
#include "host/application.hpp"

#include <string_view>

namespace meruva {

namespace {

// Runs after every plugin's script, which may still add to the standard objects, and before the
// page's own.
constexpr std::string_view SCRIPT_PROTOTIPURI_INGHETATE = R"((() => {
  const nume = ['Object', 'Function', 'Array', 'String', 'Number', 'Boolean', 'Symbol', 'BigInt',
    'Date', 'RegExp', 'Error', 'EvalError', 'RangeError', 'ReferenceError', 'SyntaxError',
    'TypeError', 'URIError', 'AggregateError', 'Promise', 'Map', 'Set', 'WeakMap', 'WeakSet',
    'WeakRef', 'ArrayBuffer', 'SharedArrayBuffer', 'DataView', 'Int8Array', 'Uint8Array',
    'Uint8ClampedArray', 'Int16Array', 'Uint16Array', 'Int32Array', 'Uint32Array', 'Float32Array',
    'Float64Array', 'BigInt64Array', 'BigUint64Array'];
  const constructori = nume.map((n) => globalThis[n]).filter((c) => typeof c === 'function');
  constructori.push(Object.getPrototypeOf(Int8Array));
  for (const c of constructori) Object.freeze(c.prototype);
})();
)";

}  // namespace

// context_ is declared before dispecer_, so it is initialised first and the dispatcher gets a
// reference to the context already owned here.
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

// Rvalue-qualified because it moves the scripts and the handler out of the builder, which is spent
// afterwards. The context goes on the heap before any factory runs, so the reference each factory
// gets stays valid once Aplicatie owns it.
std::unique_ptr<Aplicatie> ConstructorAplicatie::construieste(Context context) && {
    auto ctx = std::make_unique<const Context>(std::move(context));
    std::map<std::string, std::shared_ptr<Plugin>> pluginuri;
    std::vector<std::string> scripturi;
    for (Inregistrare& p : pluginuri_) {
        // A name registered twice keeps the later registration's plugin, but both factories still
        // run.
        pluginuri[p.nume] = p.fabrica(*ctx);
        if (!p.script.empty()) scripturi.push_back(std::move(p.script));
    }
    if (ctx->securitate.prototipuri_inghetate) scripturi.emplace_back(SCRIPT_PROTOTIPURI_INGHETATE);
    return std::make_unique<Aplicatie>(std::move(ctx), std::move(pluginuri), std::move(handler_),
                                       std::move(scripturi));
}

}  // namespace meruva
