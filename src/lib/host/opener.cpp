/*
 * Implements the link opener plugin: only open_url is served, and an address must fit one of the
 * scope's glob patterns before the launcher is called.
 */
#include "host/opener.hpp"

#include <algorithm>

#include "host/args.hpp"
#include "host/config.hpp"

namespace meruva {

// An empty scope admits no address.
bool url_in_domeniu(std::span<const std::string> domeniu, std::string_view url) {
    return std::any_of(domeniu.begin(), domeniu.end(),
                       [&](const std::string& model) { return potrivire_model(model, url); });
}

PluginOpener::PluginOpener(std::vector<std::string> domeniu_url, Lansator lansator)
    : domeniu_url_(std::move(domeniu_url)), lansator_(std::move(lansator)) {}

void PluginOpener::invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) {
    if (cmd != "open_url") {
        // Admitted by the grant, but nothing in the application uses it.
        raspuns(std::unexpected("Command plugin:opener|" + std::string(cmd) +
                                " is not supported by this host"));
        return;
    }
    auto url = arg_text(args, cmd, "url");
    if (!url) {
        raspuns(std::unexpected(url.error()));
        return;
    }
    if (!url_in_domeniu(domeniu_url_, *url)) {
        raspuns(std::unexpected("Not allowed to open url " + *url));
        return;
    }
    auto lansat = lansator_(*url);
    if (!lansat) {
        raspuns(std::unexpected(lansat.error()));
        return;
    }
    raspuns(json::value(nullptr));
}

}  // namespace meruva
