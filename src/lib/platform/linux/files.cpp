#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/linux/write_all.hpp"
#include "platform/system_error.hpp"

namespace meruva {

namespace {

// A path holding a NUL cannot be handed to the system: it would name a shorter path.
bool se_poate_transmite(std::string_view cale) { return cale.find('\0') == std::string_view::npos; }

std::atomic<unsigned> numar_temporar{0};

int deschide(const std::string& cale, int flaguri, mode_t mod) {
    int fd;
    do {
        fd = ::open(cale.c_str(), flaguri, mod);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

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

std::expected<void, std::string> scrie_fisier_intreg(std::string_view folder, std::string_view nume,
                                                     std::span<const std::uint8_t> continut) {
    const std::string tinta = uneste_cale(folder, nume);
    if (!se_poate_transmite(tinta)) return std::unexpected(text_eroare_sistem(EINVAL));
    struct stat vechi {};
    const bool exista = ::stat(tinta.c_str(), &vechi) == 0;
    // The empty name names the folder itself.
    if (exista && S_ISDIR(vechi.st_mode)) return std::unexpected(text_eroare_sistem(EISDIR));

    // A name of its own in the same folder, so that the rename stays on one file system.
    std::string temporar;
    int fd;
    do {
        temporar = uneste_cale(folder, ".meruva-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(numar_temporar++) + ".tmp");
        fd = deschide(temporar, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) return std::unexpected(text_eroare_sistem(errno));

    auto scris = [&]() -> std::expected<void, std::string> {
        if (exista && S_ISREG(vechi.st_mode)) (void)::fchmod(fd, vechi.st_mode & 07777);
        auto r = linux_io::scrie_tot(
            continut, [fd](const std::uint8_t* p, std::size_t n) { return ::write(fd, p, n); });
        if (r && ::fsync(fd) != 0) return std::unexpected(text_eroare_sistem(errno));
        return r;
    }();
    if (::close(fd) != 0 && scris) scris = std::unexpected(text_eroare_sistem(errno));
    if (scris && ::rename(temporar.c_str(), tinta.c_str()) != 0) {
        scris = std::unexpected(text_eroare_sistem(errno));
    }
    if (!scris) {
        ::unlink(temporar.c_str());
        return scris;
    }
    // The new name itself reaches the disk with its folder. The file is in place by now; a
    // file system that cannot flush a folder changes nothing of that.
    if (int d = deschide(std::string(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); d >= 0) {
        (void)::fsync(d);
        ::close(d);
    }
    return {};
}

}  // namespace meruva
