// Turning the rows of a prepared statement into the page's JSON: one object per row, keyed by the
// result columns' names in column order. Any thread, one statement at a time.
#pragma once

#include <sqlite3.h>

#include <boost/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace meruva {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool utf8_valid(std::string_view octeti);

// The bytes with U+FFFD in place of each ill-formed sequence: one for each longest start of a
// sequence that cannot be completed, as a browser's TextDecoder reads them.
std::string utf8_reparat(std::string_view octeti);

// The value of one column of the current row, by its storage class: INTEGER whole, REAL a number
// (null when infinite), TEXT a string (ill-formed UTF-8 read as utf8_reparat), BLOB an array
// of bytes.
boost::json::value valoare_coloana(sqlite3_stmt* st, int coloana, boost::json::storage_ptr sp = {});

// The keys of a statement's rows, worked out once per run, after its first step (a step may
// prepare the statement again): a name that occurs more than once is one key, at its first
// column's place, taking its last column's value.
class FormaRand {
  public:
    explicit FormaRand(sqlite3_stmt* st);
    boost::json::object rand(sqlite3_stmt* st, boost::json::storage_ptr sp = {}) const;

  private:
    std::vector<std::pair<std::string, int>> chei_;  // key, column that gives its value
};

}  // namespace meruva
