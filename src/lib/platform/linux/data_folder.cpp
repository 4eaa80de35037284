#include "platform/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace meruva {

std::expected<std::filesystem::path, std::string> folder_date_aplicatie(
    std::string_view identificator) {
    // An XDG variable that is set but empty or relative is ignored, as the base directory rules
    // say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / identificator;
    }
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h == '/') home = h;
    if (home.empty()) {
        // getpwuid_r: loads may run on several threads at once.
        passwd pw{};
        passwd* gasit = nullptr;
        std::vector<char> buf(16384);
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &gasit) == 0 && gasit &&
            pw.pw_dir && *pw.pw_dir == '/') {
            home = pw.pw_dir;
        }
    }
    if (home.empty()) {
        return std::unexpected(std::string("cannot find the user's data folder: HOME is not set"));
    }
    return std::filesystem::path(home) / ".local" / "share" / identificator;
}

}  // namespace meruva
