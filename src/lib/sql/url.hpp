// Where the database of a URL "sqlite:NAME" lives: NAME inside the database folder. Pure apart
// from creating the folder; any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace meruva {

// Gives the folder that holds the database files; asked again on every load.
using FolderBaza = std::function<std::expected<std::filesystem::path, std::string>()>;

// The part after the first ":", when the part before it is exactly "sqlite";
// otherwise "invalid connection url: " + db.
std::expected<std::string_view, std::string> nume_fisier_url(std::string_view db);

// The folder `folder` gives, created with every missing parent.
std::expected<std::filesystem::path, std::string> folder_creat(const FolderBaza& folder);

// The database file of `db`, its folder created with every missing parent.
std::expected<std::filesystem::path, std::string> fisier_baza(std::string_view db,
                                                              const FolderBaza& folder);

}  // namespace meruva
