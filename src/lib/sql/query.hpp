// Running one statement of the page on a connection: prepare, bind, step to the end. The page's
// statements are compiled with the page's access (Acces), and the connection is left with the
// host's. Errors come back as the layer's texts. Any thread, one call per connection at a time.
#pragma once

#include <boost/json.hpp>
#include <expected>
#include <string>
#include <string_view>

#include "sql/sqlite.hpp"

namespace meruva {

// [rowsAffected, lastInsertId] of the connection after the statement. A text of several
// statements is one step, run in one transaction: all of it or none of it.
std::expected<boost::json::array, std::string> ruleaza_execute(Conexiune& c, std::string_view query,
                                                               const boost::json::array& valori);

// One object per result row, in the order the statement gives them.
std::expected<boost::json::array, std::string> ruleaza_select(Conexiune& c, std::string_view query,
                                                              const boost::json::array& valori);

}  // namespace meruva
