// An exclusive lock that every process on this machine honours, taken on an existing file or
// folder: whoever holds it, in this process or another, works alone until the holder lets it go.
// The wait is bounded. A path removed or replaced while the lock was being taken is locked again
// as it stands now, so two holders never hold what one path names. Errors are system error texts.
// Any thread; a lock belongs to the object that took it and goes with it.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

namespace meruva {

struct EsecBlocare {
    bool ocupata = false;  // someone else still held it at the deadline
    std::string eroare;    // otherwise: why the path could not be locked
};

class BlocareFisier {
  public:
    // Takes the lock on what `cale` names, waiting for another holder until `termen` at most.
    static std::expected<BlocareFisier, EsecBlocare> ia(
        const std::filesystem::path& cale, std::chrono::steady_clock::time_point termen);

    BlocareFisier(BlocareFisier&& alta) noexcept;
    BlocareFisier& operator=(BlocareFisier&& alta) noexcept;
    ~BlocareFisier();

  private:
    explicit BlocareFisier(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace meruva
