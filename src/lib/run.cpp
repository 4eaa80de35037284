#include "run.hpp"

#include <cstdlib>

namespace meruva {

void run() { std::exit(0); }

}  // namespace meruva
