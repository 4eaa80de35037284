// The migration runner: brings one database up to date with a list of migrations, keeping the
// bookkeeping table `_schema_migrations`. Runs on the one connection it is given; the caller makes
// sure only one runner works on a database at a time.
#pragma once

#include <array>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "migrations.hpp"
#include "sql/sqlite.hpp"

namespace meruva {

// SHA-384 of the script's bytes, as recorded for an applied migration.
std::array<unsigned char, 48> suma_control(std::string_view script);

// Applies, in list order, each forward migration not recorded yet, each in its own transaction
// with its bookkeeping row. Refuses, before applying anything, a database with a partially
// applied migration, or one that records a version missing from the list or a script that has
// changed. Migrations applied before a failure stay applied.
std::expected<void, std::string> aplica_migrari(Conexiune& c, const std::vector<Migrare>& lista);

}  // namespace meruva
