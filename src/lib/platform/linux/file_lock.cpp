#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/system_error.hpp"

namespace meruva {

namespace {

// The lock is on the open file, not on its name: it still locks what `cale` names only while the
// name leads to that same file, and, for a file, while the file still has a name at all.
bool inca_numit(int fd, const std::filesystem::path& cale) {
    struct stat deschis {
    }, numit{};
    if (::fstat(fd, &deschis) != 0 || ::stat(cale.c_str(), &numit) != 0) return false;
    return deschis.st_dev == numit.st_dev && deschis.st_ino == numit.st_ino &&
           (S_ISDIR(deschis.st_mode) || deschis.st_nlink > 0);
}

}  // namespace

std::expected<BlocareFisier, EsecBlocare> BlocareFisier::ia(
    const std::filesystem::path& cale, std::chrono::steady_clock::time_point termen) {
    using namespace std::chrono_literals;
    // Short at first, so that a holder that is about to let go costs little; never long, so that
    // the lock is taken soon after it is free.
    auto pauza = 2ms;
    for (;;) {
        int fd;
        do {
            fd = ::open(cale.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return std::unexpected(EsecBlocare{false, text_eroare_sistem(errno)});
        BlocareFisier blocare(fd);
        // flock, not fcntl: its lock belongs to the open file, so two holders in one process
        // exclude each other as two processes do. Never blocking: the wait is ours to bound.
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                return std::unexpected(EsecBlocare{false, text_eroare_sistem(errno)});
            }
            const auto acum = std::chrono::steady_clock::now();
            if (acum >= termen) return std::unexpected(EsecBlocare{true, {}});
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(pauza, termen - acum));
            pauza = std::min(pauza * 2, 50ms);
        }
        if (inca_numit(fd, cale)) return blocare;
        // Removed or replaced meanwhile: what the path names now is locked instead.
        if (std::chrono::steady_clock::now() >= termen) {
            return std::unexpected(EsecBlocare{true, {}});
        }
    }
}

BlocareFisier::BlocareFisier(BlocareFisier&& alta) noexcept
    : descriptor_(std::exchange(alta.descriptor_, -1)) {}

BlocareFisier& BlocareFisier::operator=(BlocareFisier&& alta) noexcept {
    if (this != &alta) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(alta.descriptor_, -1);
    }
    return *this;
}

// Closing the file lets the lock go.
BlocareFisier::~BlocareFisier() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace meruva
