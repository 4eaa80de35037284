#include "platform/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <string>

#include "platform/linux/write_all.hpp"
#include "platform/system_error.hpp"

namespace meruva {

namespace {

// A path holding a NUL cannot be handed to the system: it would name a shorter path.
bool se_poate_transmite(std::string_view cale) { return cale.find('\0') == std::string_view::npos; }

int deschide_la(int dir, const char* nume, int flaguri, mode_t mod) {
    int fd;
    do {
        fd = ::openat(dir, nume, flaguri, mod);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int deschide(const std::string& cale, int flaguri, mode_t mod) {
    return deschide_la(AT_FDCWD, cale.c_str(), flaguri, mod);
}

// Closes on every path out of a scope.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool exista_la(int dir, const std::string& nume) {
    struct stat st {};
    return ::fstatat(dir, nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Beside the receipts, never among them: a connector that takes every file of the folder sees
// only whole receipts. A subfolder keeps the rename on one file system. For a name it holds the
// prepared file and the mark that the name is being or has been placed; their suffixes differ in
// their last letter, so no name's file is another name's.
constexpr std::string_view SUBFOLDER_TEMPORAR = ".meruva-tmp";
constexpr std::string_view SUFIX_PREGATIT = ".pregatit";
constexpr std::string_view SUFIX_PUS = ".pus";
// Its time of change is that of the last sweep of old files.
constexpr const char* CURATARE = "curatare";
// A name is never written again after a sale has closed; its mark only has to outlive any retry.
constexpr auto VARSTA_VECHE = std::chrono::days(30);
constexpr auto INTERVAL_CURATARE = std::chrono::days(1);

bool mai_vechi(const struct stat& st, std::chrono::seconds varsta) {
    return std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime) >
           varsta;
}

// At most once a day, under the lock: marks older than a month, prepared files that old that no
// mark names, and the temporary files of writers that were killed half-way before marks existed
// (named after their process's id, removed once that process is gone).
void curata_vechi(int sub) {
    struct stat st {};
    if (::fstatat(sub, CURATARE, &st, 0) == 0 && !mai_vechi(st, INTERVAL_CURATARE)) return;
    if (Fd fd{deschide_la(sub, CURATARE, O_WRONLY | O_CREAT | O_CLOEXEC, 0666)}; fd.fd >= 0) {
        (void)::futimens(fd.fd, nullptr);
    }
    const int copie = ::dup(sub);
    if (copie < 0) return;
    DIR* d = ::fdopendir(copie);
    if (d == nullptr) {
        ::close(copie);
        return;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const std::string nume = e->d_name;
        bool sterge = false;
        if (nume.ends_with(".tmp")) {
            pid_t pid = 0;
            const auto [capat, ec] = std::from_chars(nume.data(), nume.data() + nume.size(), pid);
            sterge = ec == std::errc() && capat != nume.data() && *capat == '-' && pid > 0 &&
                     pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
        } else if (nume.ends_with(SUFIX_PUS) || nume.ends_with(SUFIX_PREGATIT)) {
            sterge = ::fstatat(sub, nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     mai_vechi(st, VARSTA_VECHE);
            if (sterge && nume.ends_with(SUFIX_PREGATIT)) {
                const std::string baza = nume.substr(0, nume.size() - SUFIX_PREGATIT.size());
                sterge = !exista_la(sub, baza + std::string(SUFIX_PUS));
            }
        }
        if (sterge) (void)::unlinkat(sub, e->d_name, 0);
    }
    ::closedir(d);
}

std::string eroare_sistem() { return text_eroare_sistem(errno); }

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

std::expected<void, std::string> pune_fisier_o_data(std::string_view folder, std::string_view nume,
                                                    std::span<const std::uint8_t> continut) {
    const std::string tinta = uneste_cale(folder, nume);
    if (!se_poate_transmite(tinta)) return std::unexpected(text_eroare_sistem(EINVAL));
    const std::string n(nume);
    Fd dir{deschide(std::string(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)};
    if (dir.fd < 0) return std::unexpected(eroare_sistem());
    struct stat vechi {};
    const bool exista = ::fstatat(dir.fd, n.c_str(), &vechi, 0) == 0;
    // The empty name names the folder itself.
    if (n.empty() || (exista && S_ISDIR(vechi.st_mode))) {
        return std::unexpected(text_eroare_sistem(EISDIR));
    }
    const std::string sub_nume(SUBFOLDER_TEMPORAR);
    if (::mkdirat(dir.fd, sub_nume.c_str(), 0777) != 0 && errno != EEXIST) {
        return std::unexpected(eroare_sistem());
    }
    Fd sub{deschide_la(dir.fd, sub_nume.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)};
    if (sub.fd < 0) return std::unexpected(eroare_sistem());
    // One writer of the folder at a time, in this process or another: the checks and the steps
    // below see no one else's half-done step.
    int blocat;
    do {
        blocat = ::flock(sub.fd, LOCK_EX);
    } while (blocat != 0 && errno == EINTR);
    if (blocat != 0) return std::unexpected(eroare_sistem());
    curata_vechi(sub.fd);

    const std::string pregatit = n + std::string(SUFIX_PREGATIT);
    const std::string pus = n + std::string(SUFIX_PUS);
    const auto muta_in_folder = [&]() -> std::expected<void, std::string> {
        if (::renameat(sub.fd, pregatit.c_str(), dir.fd, n.c_str()) != 0) {
            return std::unexpected(eroare_sistem());
        }
        // The new name itself reaches the disk with its folder. The file is in place by now; a
        // file system that cannot flush a folder changes nothing of that.
        (void)::fsync(dir.fd);
        return {};
    };

    // Marked: the name went into the folder, or was about to when its writer stopped. Once in,
    // the connector may have taken it already, so it never goes in again; a prepared file still
    // here was never moved, and goes in now, as it was begun.
    if (exista_la(sub.fd, pus)) {
        if (!exista_la(sub.fd, pregatit)) return {};
        return muta_in_folder();
    }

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
        // The mark reaches the disk, with the prepared file's name, before the name can appear.
        Fd semn{deschide_la(sub.fd, pus.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        if (semn.fd < 0) return std::unexpected(eroare_sistem());
        auto m = ::fsync(sub.fd) == 0 ? muta_in_folder() : std::unexpected(eroare_sistem());
        // Not moved, so not placed: a later write may place it.
        if (!m) (void)::unlinkat(sub.fd, pus.c_str(), 0);
        return m;
    }();
    if (!scris) (void)::unlinkat(sub.fd, pregatit.c_str(), 0);
    return scris;
}

}  // namespace meruva
