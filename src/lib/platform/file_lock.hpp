// An exclusive lock that every process on this machine honours, taken on a file: whoever holds
// it, in this process or another, works alone until the holder lets it go. The file is created
// when missing and never removed. Errors are system error texts. Any thread; a lock belongs to
// the object that took it and goes with it.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace meruva {

class BlocareFisier {
  public:
    // Waits until no one else holds the lock on `cale`, then takes it.
    static std::expected<BlocareFisier, std::string> ia(const std::filesystem::path& cale);

    BlocareFisier(BlocareFisier&& alta) noexcept;
    BlocareFisier& operator=(BlocareFisier&& alta) noexcept;
    ~BlocareFisier();

  private:
    explicit BlocareFisier(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace meruva
