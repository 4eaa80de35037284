// Binding the page's JSON values to a prepared statement's parameters. "$N" and "?N" take the
// N-th value wherever they stand, a plain "?" the next value not yet taken by a plain "?"; named
// parameters are refused. Any thread, one statement at a time.
#pragma once

#include <sqlite3.h>

#include <boost/json.hpp>
#include <cstddef>
#include <expected>
#include <string>

namespace meruva {

// Numbers bind as REAL, strings as TEXT, null as NULL, anything else as its compact JSON text.
// From the first parameter without a value on, nothing more is bound (SQLite reads NULL).
// The strings of `valori` must outlive the statement's run. `urmatorul_simplu` is the element
// the next plain "?" takes; it carries over from one statement of a text to the next.
std::expected<void, std::string> leaga_valori(sqlite3_stmt* st, const boost::json::array& valori,
                                              std::size_t& urmatorul_simplu);

}  // namespace meruva
