#include "sql/plugin_sql.hpp"

namespace meruva {

struct PluginSql::Stare {};

PluginSql::PluginSql(FolderBaza, std::map<std::string, std::vector<Migrare>>)
    : stare_(std::make_shared<Stare>()) {}
PluginSql::~PluginSql() = default;

void PluginSql::invoca(std::string_view cmd, const json::object&, Raspuns raspuns) {
    raspuns(std::unexpected("sql " + std::string(cmd) + " is not implemented yet"));
}

void PluginSql::inchide() {}

}  // namespace meruva
