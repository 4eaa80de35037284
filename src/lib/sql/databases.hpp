// The SQL layer's state and its four commands, run to their end on the calling thread: the open
// databases (URL text to connection pool) and the migrations still pending per URL. Every method
// may be called from any number of threads at once; each may block on SQLite, on a pool or on
// the migrations lock.
#pragma once

#include <boost/json.hpp>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/apel.hpp"
#include "migrations.hpp"
#include "sql/pool.hpp"
#include "sql/url.hpp"
#include "sql/writer_first_lock.hpp"

namespace meruva {

class BazeDate {
  public:
    BazeDate(FolderBaza folder, std::map<std::string, std::vector<Migrare>> in_asteptare,
             OptiuniBazin optiuni);

    // Opens `db` (creating a missing file, and putting a file not in WAL mode yet in it), applies
    // its pending migrations once per process and stores its new pool in place of the old one.
    // Answers `db`. A failed load stores nothing, and leaves the migrations pending for the next
    // load.
    Rezultat incarca(const std::string& db);
    // [rowsAffected, lastInsertId].
    Rezultat executa(std::string_view db, std::string_view query, const boost::json::array& valori);
    // The rows as objects.
    Rezultat selecteaza(std::string_view db, std::string_view query,
                        const boost::json::array& valori);
    // Closes the pool of `db`, or every pool; each close waits for its leased connections.
    // Closed pools stay stored until a load replaces them. Answers true.
    Rezultat inchide(const std::optional<std::string>& db);

  private:
    template <class Lucru>
    Rezultat pe_conexiune(std::string_view db, Lucru&& lucru);

    const FolderBaza folder_;
    const OptiuniBazin optiuni_;

    // Loads must not race to create the file or to switch it to WAL: switching a file while
    // another connection has it open fails at once with "database is locked".
    std::mutex lacat_creare_;
    std::mutex lacat_migrari_;
    std::map<std::string, std::vector<Migrare>, std::less<>> in_asteptare_;

    // Statements hold it shared for their whole run; a load takes it alone to store its pool,
    // and statements sent while it waits come after the store.
    LacatScriitorIntai lacat_deschise_;
    std::map<std::string, std::shared_ptr<BazinConexiuni>, std::less<>> deschise_;
};

}  // namespace meruva
