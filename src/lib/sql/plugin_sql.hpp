// The SQL access layer, registered as the plugin "sql": load, execute, select, close.
// Commands run on the layer's own task pool, never on the caller's thread.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/apel.hpp"
#include "migrations.hpp"

namespace meruva {

class PluginSql : public Plugin {
public:
    // Where database files live; asked on every load.
    using FolderBaza = std::function<std::expected<std::filesystem::path, std::string>()>;

    PluginSql(FolderBaza folder, std::map<std::string, std::vector<Migrare>> migrari_in_asteptare);
    ~PluginSql() override;

    void invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) override;
    void inchide() override;

private:
    struct Stare;
    std::shared_ptr<Stare> stare_;
};

}  // namespace meruva
