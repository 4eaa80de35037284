#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/write_all.hpp"
#include "platform/system_error.hpp"

namespace meruva {

namespace {

// A path holding a NUL cannot be handed to the system: it would name a shorter path.
bool se_poate_transmite(std::string_view cale) { return cale.find('\0') == std::string_view::npos; }

}  // namespace

bool este_folder(std::string_view cale) {
    if (cale.empty() || !se_poate_transmite(cale)) return false;
    struct stat st {};
    return ::stat(std::string(cale).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string uneste_cale(std::string_view folder, std::string_view nume) {
    // On Linux only "/" separates; a trailing "\" is part of the folder's name.
    std::string cale(folder);
    if (!cale.ends_with('/')) cale += '/';
    cale.append(nume);
    return cale;
}

std::expected<void, std::string> scrie_tot_in_fisier(std::string_view cale,
                                                     std::span<const std::uint8_t> continut) {
    if (!se_poate_transmite(cale)) return std::unexpected(text_eroare_sistem(EINVAL));
    const std::string c(cale);
    int fd;
    do {
        fd = ::open(c.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(text_eroare_sistem(errno));
    auto scris = linux_io::scrie_tot(
        continut, [fd](const std::uint8_t* p, std::size_t n) { return ::write(fd, p, n); });
    ::close(fd);
    return scris;
}

}  // namespace meruva
