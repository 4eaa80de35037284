// The database's schema migrations, in the order they are applied. Their scripts are part of the
// file format: each applied migration is recorded with the SHA-384 of its bytes. Pure data; any
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meruva {

inline constexpr std::string_view URL_BAZA_DATE = "sqlite:meruva-pos.db";

struct Migrare {
    long long versiune;
    std::string descriere;
    std::string_view sql;
    // Only forward migrations are applied; a backward one is passed over.
    enum class Tip { Inainte, Inapoi } tip = Tip::Inainte;
};

// Versions 1 to 4; the scripts live for the whole program.
std::vector<Migrare> migrari();

}  // namespace meruva
