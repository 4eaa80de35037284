// The database's schema migrations. Their scripts are part of the file format: each applied
// migration is recorded with the SHA-384 of its bytes.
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
    enum class Tip { Inainte } tip = Tip::Inainte;
};

std::vector<Migrare> migrari();

}  // namespace meruva
