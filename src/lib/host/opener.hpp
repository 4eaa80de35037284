// The link opener, registered as the plugin "opener": its page script, which hands link clicks
// meant for a browser to the host, and its command `open_url`, which passes an address inside
// the granted URL scope to the desktop's default handler. Thread: invoca runs on the caller's
// thread (the main thread in the window) and answers before it returns.
#pragma once

#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/apel.hpp"

namespace meruva {

// The page script, run in the page before the page's own script.
std::string_view script_opener();

// Whether any of the scope's patterns ("*" matches any run of characters) takes the address.
bool url_in_domeniu(std::span<const std::string> domeniu, std::string_view url);

class PluginOpener : public Plugin {
  public:
    // Hands the address to the system's default handler for its scheme.
    using Lansator = std::function<std::expected<void, std::string>(const std::string& url)>;

    PluginOpener(std::vector<std::string> domeniu_url, Lansator lansator);

    void invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) override;

  private:
    std::vector<std::string> domeniu_url_;
    Lansator lansator_;
};

}  // namespace meruva
