// A short-lived thread of our own with a chosen stack size and name, run to its end while the
// caller waits. Any thread.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace meruva {

// Runs `lucru` on a new thread named `nume` (at most 15 characters are kept) whose stack is
// `stiva` bytes, and returns once it has ended. On failure to start it, the system error text;
// `lucru` has not run then.
std::expected<void, std::string> ruleaza_pe_fir_propriu(std::string_view nume, std::size_t stiva,
                                                        std::function<void()> lucru);

}  // namespace meruva
