// The SQL access layer, registered as the plugin "sql": load, execute, select and close. The
// plugin owns its task pool and every database it opens. `invoca` may be called from any
// thread and returns at once; the command runs on the task pool and answers from there.
// `inchide` (at exit) waits for the commands under way, then closes every database.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/apel.hpp"
#include "migrations.hpp"
#include "sql/pool.hpp"
#include "sql/url.hpp"

namespace meruva {

struct OptiuniSql {
    std::size_t fire = 4;  // threads of the task pool
    OptiuniBazin bazin;    // per open database
};

class PluginSql : public Plugin {
  public:
    // Where database files live; asked on every load.
    using FolderBaza = meruva::FolderBaza;

    PluginSql(FolderBaza folder, std::map<std::string, std::vector<Migrare>> migrari_in_asteptare,
              OptiuniSql optiuni = {});
    ~PluginSql() override;

    void invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) override;
    // Later calls are refused with the closed-pool text.
    void inchide() override;

  private:
    struct Stare;
    std::unique_ptr<Stare> stare_;
};

}  // namespace meruva
