/*
 * Reads typed arguments out of a call's JSON object and builds the error text the page receives
 * when one is missing or of the wrong kind: "invalid args `KEY` for command `CMD`: REASON", where
 * the reason names the value found in the form descriere_valoare gives. The required readers fail
 * on an absent key, while the optional ones treat an absent key and null alike as empty.
 */
#include "host/args.hpp"

#include <charconv>

namespace meruva {

std::string text_args_invalide(std::string_view cmd, std::string_view cheie,
                               std::string_view motiv) {
    std::string t = "invalid args `";
    t.append(cheie).append("` for command `").append(cmd).append("`: ").append(motiv);
    return t;
}

namespace {

std::string numar_text(double d) {
    // Shortest text that reads back as the same double, as a JSON reader shows it: 1.5, 2.0.
    char buf[64];
    auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string t(buf, fin);
    // to_chars gives an integral double with no point, so 2.0 comes out as "2" and gets ".0"
    // added. Exponent forms such as "1e+20", and "inf" and "nan" (matched by the n), are left as
    // they are.
    if (t.find_first_of(".eEn") == std::string::npos) t += ".0";
    return t;
}

std::string lipsa(std::string_view cmd, std::string_view cheie) {
    std::string m = "command ";
    m.append(cmd).append(" missing required key ").append(cheie);
    return text_args_invalide(cmd, cheie, m);
}

std::string tip_gresit(std::string_view cmd, std::string_view cheie, const json::value& v,
                       std::string_view asteptat) {
    std::string m = "invalid type: " + descriere_valoare(v) + ", expected ";
    m.append(asteptat);
    return text_args_invalide(cmd, cheie, m);
}

}  // namespace

std::string descriere_valoare(const json::value& v) {
    switch (v.kind()) {
        case json::kind::null:
            return "null";
        case json::kind::bool_:
            return std::string("boolean `") + (v.get_bool() ? "true" : "false") + "`";
        case json::kind::int64:
            return "integer `" + std::to_string(v.get_int64()) + "`";
        case json::kind::uint64:
            return "integer `" + std::to_string(v.get_uint64()) + "`";
        case json::kind::double_:
            return "floating point `" + numar_text(v.get_double()) + "`";
        case json::kind::string:
            // Serialising the string shows it in JSON quotes with escapes, so the value abc reads
            // as string "abc".
            return "string " + json::serialize(v);
        case json::kind::array:
            return "sequence";
        case json::kind::object:
            return "map";
    }
    return "value";
}

std::expected<std::string, std::string> arg_text(const json::object& args, std::string_view cmd,
                                                 std::string_view cheie) {
    auto it = args.find(cheie);
    // Only a string is accepted here: an absent key, null or a number all fail, unlike in
    // arg_text_optional.
    if (it == args.end()) return std::unexpected(lipsa(cmd, cheie));
    if (!it->value().is_string())
        return std::unexpected(tip_gresit(cmd, cheie, it->value(), "a string"));
    return std::string(it->value().get_string());
}

std::expected<std::optional<std::string>, std::string> arg_text_optional(const json::object& args,
                                                                         std::string_view cmd,
                                                                         std::string_view cheie) {
    auto it = args.find(cheie);
    if (it == args.end() || it->value().is_null()) return std::optional<std::string>{};
    if (!it->value().is_string())
        return std::unexpected(tip_gresit(cmd, cheie, it->value(), "a string"));
    return std::optional<std::string>(std::string(it->value().get_string()));
}

std::expected<std::optional<bool>, std::string> arg_bool_optional(const json::object& args,
                                                                  std::string_view cmd,
                                                                  std::string_view cheie) {
    auto it = args.find(cheie);
    if (it == args.end() || it->value().is_null()) return std::optional<bool>{};
    if (!it->value().is_bool())
        return std::unexpected(tip_gresit(cmd, cheie, it->value(), "a boolean"));
    return std::optional<bool>(it->value().get_bool());
}

std::expected<const json::array*, std::string> arg_lista(const json::object& args,
                                                         std::string_view cmd,
                                                         std::string_view cheie) {
    auto it = args.find(cheie);
    if (it == args.end()) return std::unexpected(lipsa(cmd, cheie));
    if (!it->value().is_array())
        return std::unexpected(tip_gresit(cmd, cheie, it->value(), "a sequence"));
    // The pointer refers into args and is valid only while that object lives unchanged.
    return &it->value().get_array();
}

std::expected<std::vector<std::uint8_t>, std::string> arg_octeti(const json::object& args,
                                                                 std::string_view cmd,
                                                                 std::string_view cheie) {
    auto lista = arg_lista(args, cmd, cheie);
    // An error from arg_lista, for a missing key or a value that is not a sequence, is passed on
    // unchanged.
    if (!lista) return std::unexpected(lista.error());
    std::vector<std::uint8_t> octeti;
    octeti.reserve((*lista)->size());
    // Each element must be a JSON integer from 0 to 255. A float such as 3.0 is rejected as the
    // wrong type, and the first bad element ends the read.
    for (const json::value& e : **lista) {
        if (!e.is_int64() && !e.is_uint64())
            return std::unexpected(tip_gresit(cmd, cheie, e, "u8"));
        // An integer arrives as int64, or as uint64 above the int64 range, so both branches are
        // needed: -1 and 256 both fail here, with the number quoted in the text.
        const bool in_interval =
            e.is_int64() ? e.get_int64() >= 0 && e.get_int64() <= 255 : e.get_uint64() <= 255;
        if (!in_interval) {
            std::string n =
                e.is_int64() ? std::to_string(e.get_int64()) : std::to_string(e.get_uint64());
            return std::unexpected(
                text_args_invalide(cmd, cheie, "invalid value: integer `" + n + "`, expected u8"));
        }
        octeti.push_back(static_cast<std::uint8_t>(e.is_int64() ? e.get_int64() : e.get_uint64()));
    }
    return octeti;
}

}  // namespace meruva
