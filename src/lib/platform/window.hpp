// The desktop host on the platform's GUI toolkit: the event loop, the windows of the
// configuration with their web views, the private scheme that serves the embedded page, and
// the bridge that carries the page's calls to the application's dispatcher. Main thread only;
// the application outlives the loop.
#pragma once

#include <expected>
#include <string>

#include "host/application.hpp"

namespace meruva {

// Connects to the display. On failure, the toolkit's reason; nothing else was created.
std::expected<void, std::string> pregateste_interfata();

// Hands the calling thread to the event loop. When the loop is ready it creates the windows
// marked for start-up; it returns once the last window is closed. Fails, having closed what it
// made, when a window or its web view cannot be created.
std::expected<void, std::string> ruleaza_bucla(const Aplicatie& aplicatie);

}  // namespace meruva
