#include "platform/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace meruva {

std::expected<std::filesystem::path, std::string> folder_date_aplicatie(
    std::string_view identificator) {
    // An XDG variable that is set but empty or relative is ignored, as the base directory rules
    // say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / identificator;
    }
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || *home != '/') {
        return std::unexpected(std::string("cannot find the user's data folder: HOME is not set"));
    }
    return std::filesystem::path(home) / ".local" / "share" / identificator;
}

}  // namespace meruva
