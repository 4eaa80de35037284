/*
 * Dispatches the four SQL commands onto a thread pool. invoca reads the arguments on the calling
 * thread and answers argument errors and unknown commands at once. Otherwise it wraps the work in
 * a function and posts it, unless the plugin is already closed. The task turns any exception into
 * an error text and answers from a pool thread. inchide sets the closed flag under the lock, joins
 * the pool so posted commands still answer, then closes every database.
 */
#include "sql/plugin_sql.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <exception>
#include <mutex>
#include <optional>

#include "host/args.hpp"
#include "sql/databases.hpp"

namespace meruva {

// fire is declared last, so it is destroyed before baze, which its tasks use by reference.
struct PluginSql::Stare {
    Stare(FolderBaza folder, std::map<std::string, std::vector<Migrare>> in_asteptare,
          OptiuniSql optiuni)
        : baze(std::move(folder), std::move(in_asteptare), optiuni.bazin), fire(optiuni.fire) {}

    BazeDate baze;
    std::mutex lacat;
    bool inchis = false;  // under lacat
    boost::asio::thread_pool fire;
};

PluginSql::PluginSql(FolderBaza folder, std::map<std::string, std::vector<Migrare>> in_asteptare,
                     OptiuniSql optiuni)
    : stare_(std::make_unique<Stare>(std::move(folder), std::move(in_asteptare), optiuni)) {}

// Joins the pending commands before Stare and its databases are freed.
PluginSql::~PluginSql() { inchide(); }

namespace {

// The command's work, with nothing thrown past it.
template <class Lucru>
Rezultat fara_exceptii(Lucru& lucru) {
    try {
        return lucru();
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    } catch (...) {
        return std::unexpected(std::string("unexpected failure in the SQL layer"));
    }
}

// The arguments of execute and select, copied for the task.
struct CerereSql {
    std::string db, query;
    json::array valori;
};

std::expected<CerereSql, std::string> citeste_cererea(const json::object& args,
                                                      std::string_view cmd) {
    auto db = arg_text(args, cmd, "db");
    if (!db) return std::unexpected(db.error());
    auto query = arg_text(args, cmd, "query");
    if (!query) return std::unexpected(query.error());
    auto valori = arg_lista(args, cmd, "values");
    if (!valori) return std::unexpected(valori.error());
    return CerereSql{std::move(*db), std::move(*query), **valori};
}

}  // namespace

void PluginSql::invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) {
    BazeDate& baze = stare_->baze;
    std::function<Rezultat()> lucru;
    if (cmd == "load") {
        auto db = arg_text(args, cmd, "db");
        if (!db) return raspuns(std::unexpected(db.error()));
        // baze is captured by reference, which holds because inchide joins every task before Stare
        // can be destroyed; the argument strings are moved into the task.
        lucru = [&baze, db = std::move(*db)] { return baze.incarca(db); };
    } else if (cmd == "execute" || cmd == "select") {
        auto i = citeste_cererea(args, cmd);
        if (!i) return raspuns(std::unexpected(i.error()));
        if (cmd == "execute") {
            lucru = [&baze, i = std::move(*i)] { return baze.executa(i.db, i.query, i.valori); };
        } else {
            lucru = [&baze, i = std::move(*i)] { return baze.selecteaza(i.db, i.query, i.valori); };
        }
    } else if (cmd == "close") {
        auto db = arg_text_optional(args, cmd, "db");
        if (!db) return raspuns(std::unexpected(db.error()));
        lucru = [&baze, db = std::move(*db)] { return baze.inchide(db); };
    } else {
        return raspuns(std::unexpected("Command plugin:sql|" + std::string(cmd) + " not found"));
    }

    // The check and the post run under the same lock that inchide uses to set the flag. So no task
    // is posted after inchide has started joining.
    std::unique_lock lacat(stare_->lacat);
    if (stare_->inchis) {
        lacat.unlock();
        return raspuns(
            std::unexpected(std::string("attempted to acquire a connection on a closed pool")));
    }
    // raspuns is called on a pool thread, not on the caller's.
    boost::asio::post(stare_->fire, [lucru = std::move(lucru), raspuns = std::move(raspuns)] {
        Rezultat r = fara_exceptii(lucru);
        raspuns(std::move(r));
    });
}

void PluginSql::inchide() {
    {
        std::lock_guard lacat(stare_->lacat);
        if (stare_->inchis) return;
        stare_->inchis = true;
    }
    // After the join, no task is still running, so closing all pools cannot race a command.
    stare_->fire.join();  // the commands already handed over still answer
    (void)stare_->baze.inchide(std::nullopt);
}

}  // namespace meruva
