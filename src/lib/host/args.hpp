// Reading a command's named arguments, with the bridge's refusal texts:
// "invalid args `KEY` for command `CMD`: REASON". Pure functions; any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/apel.hpp"

namespace meruva {

std::string text_args_invalide(std::string_view cmd, std::string_view cheie,
                               std::string_view motiv);

// What the value is, as a JSON reader would say it: "integer `5`", "string \"x\"", "null", ...
std::string descriere_valoare(const json::value& v);

std::expected<std::string, std::string> arg_text(const json::object& args, std::string_view cmd,
                                                 std::string_view cheie);
// A key that is missing or null reads as no value.
std::expected<std::optional<std::string>, std::string> arg_text_optional(const json::object& args,
                                                                         std::string_view cmd,
                                                                         std::string_view cheie);
// A key that is missing or null reads as no value.
std::expected<std::optional<bool>, std::string> arg_bool_optional(const json::object& args,
                                                                  std::string_view cmd,
                                                                  std::string_view cheie);
std::expected<const json::array*, std::string> arg_lista(const json::object& args,
                                                         std::string_view cmd,
                                                         std::string_view cheie);
// An array of whole numbers 0..255.
std::expected<std::vector<std::uint8_t>, std::string> arg_octeti(const json::object& args,
                                                                 std::string_view cmd,
                                                                 std::string_view cheie);

}  // namespace meruva
