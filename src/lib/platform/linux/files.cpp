#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/linux/write_all.hpp"
#include "platform/system_error.hpp"

namespace meruva {

namespace {

// A path holding a NUL cannot be handed to the system: it would name a shorter path.
bool se_poate_transmite(std::string_view cale) { return cale.find('\0') == std::string_view::npos; }

// A name that leads out of the folder has no prepared file or mark of its own.
bool nume_simplu(std::string_view nume) {
    return se_poate_transmite(nume) && nume.find('/') == std::string_view::npos;
}

int deschide_la(int dir, const char* nume, int flaguri, mode_t mod = 0) {
    int fd;
    do {
        fd = ::openat(dir, nume, flaguri, mod);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Closes on every path out of a scope.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

Fd deschide_folder(std::string_view folder) {
    return {deschide_la(AT_FDCWD, std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
}

// Beside the receipts, never among them: a connector that takes every file of the folder sees
// only whole receipts. A subfolder keeps the rename on one file system. The previous version of
// the writer also kept its marks there; their suffix differs from the prepared file's in its last
// letter, so no name's file is another name's.
constexpr std::string_view SUBFOLDER_TEMPORAR = ".meruva-tmp";
constexpr std::string_view SUFIX_PREGATIT = ".pregatit";
constexpr std::string_view SUFIX_PUS = ".pus";

std::string in_subfolder(std::string_view nume, std::string_view sufix) {
    std::string cale(SUBFOLDER_TEMPORAR);
    cale += '/';
    cale += nume;
    cale += sufix;
    return cale;
}

std::string eroare_sistem() { return text_eroare_sistem(errno); }

// A name made in a folder reaches the disk once the folder is flushed. A file system that
// cannot flush a folder at all (it says so with EINVAL) keeps its names as it can.
bool sincronizeaza_folder(int dir) { return ::fsync(dir) == 0 || errno == EINVAL; }

}  // namespace

bool este_folder(std::string_view cale) {
    if (cale.empty() || !se_poate_transmite(cale)) return false;
    struct stat st {};
    return ::stat(std::string(cale).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool este_fisier(std::string_view folder, std::string_view nume) {
    if (!se_poate_transmite(folder) || !nume_simplu(nume) || nume.empty()) return false;
    Fd dir = deschide_folder(folder);
    struct stat st {};
    return dir.fd >= 0 &&
           ::fstatat(dir.fd, std::string(nume).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

std::string uneste_cale(std::string_view folder, std::string_view nume) {
    // On Linux only "/" separates; a trailing "\" is part of the folder's name.
    std::string cale(folder);
    if (!cale.ends_with('/')) cale += '/';
    cale.append(nume);
    return cale;
}

std::expected<void, std::string> pregateste_fisier(std::string_view folder, std::string_view nume,
                                                   std::span<const std::uint8_t> continut) {
    if (!se_poate_transmite(folder) || !se_poate_transmite(nume)) {
        return std::unexpected(text_eroare_sistem(EINVAL));
    }
    const std::string n(nume);
    Fd dir = deschide_folder(folder);
    if (dir.fd < 0) return std::unexpected(eroare_sistem());
    struct stat vechi {};
    const bool exista = ::fstatat(dir.fd, n.c_str(), &vechi, 0) == 0;
    // The empty name names the folder itself.
    if (n.empty() || (exista && S_ISDIR(vechi.st_mode))) {
        return std::unexpected(text_eroare_sistem(EISDIR));
    }
    const std::string sub_nume(SUBFOLDER_TEMPORAR);
    if (::mkdirat(dir.fd, sub_nume.c_str(), 0777) == 0) {
        // A prepared file lost with a subfolder that never reached the disk would look placed.
        if (!sincronizeaza_folder(dir.fd)) return std::unexpected(eroare_sistem());
    } else if (errno != EEXIST) {
        return std::unexpected(eroare_sistem());
    }
    Fd sub{deschide_la(dir.fd, sub_nume.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (sub.fd < 0) return std::unexpected(eroare_sistem());

    const std::string pregatit = n + std::string(SUFIX_PREGATIT);
    auto scris = [&]() -> std::expected<void, std::string> {
        Fd fd{
            deschide_la(sub.fd, pregatit.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
        if (fd.fd < 0) return std::unexpected(eroare_sistem());
        if (exista && S_ISREG(vechi.st_mode)) (void)::fchmod(fd.fd, vechi.st_mode & 07777);
        auto r = linux_io::scrie_tot(
            continut, [&](const std::uint8_t* p, std::size_t k) { return ::write(fd.fd, p, k); });
        if (r && ::fsync(fd.fd) != 0) return std::unexpected(eroare_sistem());
        if (!r) return r;
        const int f = fd.fd;
        fd.fd = -1;
        if (::close(f) != 0) return std::unexpected(eroare_sistem());
        if (!sincronizeaza_folder(sub.fd)) return std::unexpected(eroare_sistem());
        return {};
    }();
    if (!scris) (void)::unlinkat(sub.fd, pregatit.c_str(), 0);
    return scris;
}

RezultatMutare muta_pregatit(std::string_view folder, std::string_view nume) {
    if (!se_poate_transmite(folder) || !nume_simplu(nume)) {
        return {Mutare::Ramas, text_eroare_sistem(EINVAL)};
    }
    const std::string n(nume);
    const auto fara_fisier = [] { return errno == ENOENT || errno == ENOTDIR; };
    Fd dir = deschide_folder(folder);
    if (dir.fd < 0) {
        if (fara_fisier()) return {Mutare::Disparut, eroare_sistem()};
        return {Mutare::Nestiut, eroare_sistem()};
    }
    const std::string pregatit = in_subfolder(n, SUFIX_PREGATIT);
    if (::renameat(dir.fd, pregatit.c_str(), dir.fd, n.c_str()) == 0) {
        // The file is in place by now; a folder that cannot be flushed changes nothing of that.
        (void)::fsync(dir.fd);
        return {Mutare::Mutat, {}};
    }
    const std::string eroare = eroare_sistem();
    struct stat st {};
    if (::fstatat(dir.fd, pregatit.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return {Mutare::Ramas, eroare};
    }
    if (fara_fisier()) return {Mutare::Disparut, eroare};
    return {Mutare::Nestiut, eroare};
}

void sterge_pregatit(std::string_view folder, std::string_view nume) {
    if (!se_poate_transmite(folder) || !nume_simplu(nume)) return;
    Fd dir = deschide_folder(folder);
    if (dir.fd >= 0) (void)::unlinkat(dir.fd, in_subfolder(nume, SUFIX_PREGATIT).c_str(), 0);
}

bool are_semn_vechi(std::string_view folder, std::string_view nume) {
    if (!se_poate_transmite(folder) || !nume_simplu(nume)) return false;
    Fd dir = deschide_folder(folder);
    struct stat st {};
    return dir.fd >= 0 &&
           ::fstatat(dir.fd, in_subfolder(nume, SUFIX_PUS).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace meruva
