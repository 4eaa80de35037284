// Start-up: assembles the host's parts in their fixed order and hands the main thread to the
// window's event loop. Does not return; the process ends with 0 after a normal close, 101 after
// a failed start-up.
#pragma once

namespace meruva {
[[noreturn]] void run();
}
