// Running one statement of the page on a connection: prepare, bind, step to the end. Errors come
// back as the layer's texts. Any thread, one call per connection at a time.
#pragma once

#include <boost/json.hpp>
#include <expected>
#include <string>
#include <string_view>

#include "sql/sqlite.hpp"

namespace meruva {

// [rowsAffected, lastInsertId] of the connection after the statement.
std::expected<boost::json::array, std::string> ruleaza_execute(Conexiune& c, std::string_view query,
                                                               const boost::json::array& valori);

// One object per result row, in the order the statement gives them.
std::expected<boost::json::array, std::string> ruleaza_select(Conexiune& c, std::string_view query,
                                                              const boost::json::array& valori);

}  // namespace meruva
