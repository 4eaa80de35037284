/*
 * Turns an "sqlite:NAME" connection URL into the path of NAME inside the database folder, creating
 * that folder on the way. fisier_baza checks the URL first, so a bad URL never creates the folder.
 */
#include "sql/url.hpp"

#include <system_error>

namespace meruva {

std::expected<std::string_view, std::string> nume_fisier_url(std::string_view db) {
    // Only the first colon splits, so "sqlite:a:b" gives "a:b"; a URL with no colon, or with any
    // other text before it, fails.
    auto doua_puncte = db.find(':');
    if (doua_puncte == std::string_view::npos || db.substr(0, doua_puncte) != "sqlite") {
        return std::unexpected("invalid connection url: " + std::string(db));
    }
    return db.substr(doua_puncte + 1);
}

std::expected<std::filesystem::path, std::string> folder_creat(const FolderBaza& folder) {
    auto dosar = folder();
    if (!dosar) return std::unexpected(dosar.error());
    std::error_code ec;
    std::filesystem::create_directories(*dosar, ec);
    if (ec) {
        return std::unexpected("cannot create the database folder " + dosar->string() + ": " +
                               ec.message());
    }
    return dosar;
}

std::expected<std::filesystem::path, std::string> fisier_baza(std::string_view db,
                                                              const FolderBaza& folder) {
    auto nume = nume_fisier_url(db);
    if (!nume) return std::unexpected(nume.error());
    auto dosar = folder_creat(folder);
    if (!dosar) return std::unexpected(dosar.error());
    return *dosar / std::filesystem::path(*nume);
}

}  // namespace meruva
