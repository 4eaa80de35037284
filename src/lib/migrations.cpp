#include "migrations.hpp"

namespace meruva {

std::vector<Migrare> migrari() { return {}; }

}  // namespace meruva
