// The per-user folder where the application keeps its database: on Linux $XDG_DATA_HOME
// (default ~/.local/share) joined with the application identifier. Nothing is created here.
// Any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace meruva {

std::expected<std::filesystem::path, std::string> folder_date_aplicatie(
    std::string_view identificator);

}  // namespace meruva
