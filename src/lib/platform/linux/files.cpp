#include "platform/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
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

// Beside the receipts, never among them: a connector that takes every file of the folder sees
// only whole receipts. A subfolder keeps the rename on one file system.
constexpr std::string_view SUBFOLDER_TEMPORAR = ".meruva-tmp";

// The temporary files of writes whose process is gone (killed half-way): their names start with
// that process's id. Those of a live process, this one included, are left alone.
void sterge_ramasite(const std::string& sub) {
    DIR* d = ::opendir(sub.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view nume = e->d_name;
        if (!nume.ends_with(".tmp")) continue;
        pid_t pid = 0;
        const auto [capat, ec] = std::from_chars(nume.data(), nume.data() + nume.size(), pid);
        if (ec != std::errc() || capat == nume.data() || *capat != '-' || pid <= 0) continue;
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        (void)::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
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

    // A name of its own in the subfolder. Another writer may remove the subfolder once it is
    // empty: it is made again.
    const std::string sub = uneste_cale(folder, SUBFOLDER_TEMPORAR);
    // Whatever happens below, the subfolder goes once nothing is left in it.
    struct Curatenie {
        const std::string& sub;
        ~Curatenie() { (void)::rmdir(sub.c_str()); }
    } curatenie{sub};
    std::string temporar;
    int fd = -1;
    for (int incercari = 0; fd < 0 && incercari < 100; ++incercari) {
        const bool facut = ::mkdir(sub.c_str(), 0777) == 0;
        if (!facut && errno != EEXIST) return std::unexpected(text_eroare_sistem(errno));
        // Only a subfolder that outlived its writes can hold what a killed writer left.
        if (!facut && incercari == 0) sterge_ramasite(sub);
        temporar = uneste_cale(
            sub, std::to_string(::getpid()) + "-" + std::to_string(numar_temporar++) + ".tmp");
        fd = deschide(temporar, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != ENOENT) break;
    }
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
