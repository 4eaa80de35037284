/*
 * Reads a literal "IP:port" text into an AdresaSocket: the exported function splits off the port
 * by the closing bracket or the last colon, then hands the address to ipv4 or ipv6, which write
 * its bytes straight into a.ip. numar_zecimal reads every decimal part (IPv4 octets, the zone
 * index, the port) with its own upper bound. Any rejection anywhere returns nothing for the whole
 * text, so a partly filled address is never returned.
 */
#include "printer_address.hpp"

#include <cstdint>
#include <vector>

namespace meruva {

namespace {

bool cifra(char c) { return c >= '0' && c <= '9'; }

// -1 marks a non-hex character, which grupuri turns into a rejection.
int valoare_hex(char c) {
    if (cifra(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal digits, at least one, leading zeros allowed, value at most `maxim`.
std::optional<std::uint32_t> numar_zecimal(std::string_view t, std::uint32_t maxim) {
    if (t.empty()) return std::nullopt;
    // The 64-bit sum is checked against maxim after every digit, and maxim is at most UINT32_MAX,
    // so it cannot overflow; "256" with maxim 255 goes 2, 25, 256 and is refused.
    std::uint64_t v = 0;
    for (char c : t) {
        if (!cifra(c)) return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > maxim) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

// Four parts of 1 to 3 digits, 0..255, no leading zero; the whole text.
bool ipv4(std::string_view t, std::uint8_t* octeti) {
    for (int i = 0; i < 4; ++i) {
        // The first three parts end at a dot, the last runs to the end, so "1.2.3.4.5" leaves
        // "4.5" as the last part and fails on its dot.
        std::size_t punct = i < 3 ? t.find('.') : t.size();
        if (punct == std::string_view::npos) return false;
        std::string_view parte = t.substr(0, punct);
        // "0" passes, "01" and "1234" do not.
        if (parte.size() > 3 || (parte.size() > 1 && parte[0] == '0')) return false;
        auto v = numar_zecimal(parte, 255);
        if (!v) return false;
        octeti[i] = static_cast<std::uint8_t>(*v);
        t.remove_prefix(i < 3 ? punct + 1 : punct);
    }
    return true;
}

// Groups of 1 to 4 hex digits separated by ":"; the last one may be a dotted IPv4 address,
// which counts as two groups. An empty text has no group.
bool grupuri(std::string_view t, bool ultimul_poate_fi_ipv4, std::vector<std::uint16_t>& out) {
    // An empty side of "::" gives no group, as the head of "::1" does.
    if (t.empty()) return true;
    for (;;) {
        std::size_t doua_puncte = t.find(':');
        std::string_view g = t.substr(0, doua_puncte);
        // Only the final group, with no colon after it, may be dotted, and only when the caller
        // allows it.
        if (doua_puncte == std::string_view::npos && ultimul_poate_fi_ipv4 &&
            g.find('.') != std::string_view::npos) {
            std::uint8_t b[4];
            if (!ipv4(g, b)) return false;
            out.push_back(static_cast<std::uint16_t>(b[0] << 8 | b[1]));
            out.push_back(static_cast<std::uint16_t>(b[2] << 8 | b[3]));
            return true;
        }
        // An empty group refuses a stray colon, as in "1:" or ":2".
        if (g.empty() || g.size() > 4) return false;
        std::uint16_t v = 0;
        for (char c : g) {
            int h = valoare_hex(c);
            if (h < 0) return false;
            v = static_cast<std::uint16_t>(v << 4 | h);
        }
        out.push_back(v);
        if (doua_puncte == std::string_view::npos) return true;
        t.remove_prefix(doua_puncte + 1);
    }
}

// The standard text form; "::" stands for one or more zero groups and appears at most once.
bool ipv6(std::string_view t, std::uint8_t* octeti) {
    std::vector<std::uint16_t> cap, coada;
    std::size_t dublu = t.find("::");
    if (dublu == std::string_view::npos) {
        if (!grupuri(t, true, cap) || cap.size() != 8) return false;
    } else {
        std::string_view dupa = t.substr(dublu + 2);
        if (dupa.find("::") != std::string_view::npos) return false;
        if (!grupuri(t.substr(0, dublu), false, cap) || !grupuri(dupa, true, coada)) return false;
        // "::" must stand for at least one zero group; "1::2" gives head [1], tail [2], head
        // padded with zeros to 7, then the tail appended: 8 groups.
        if (cap.size() + coada.size() > 7) return false;
        cap.resize(8 - coada.size(), 0);
        cap.insert(cap.end(), coada.begin(), coada.end());
    }
    for (std::size_t i = 0; i < 8; ++i) {
        // Each group is stored high byte first.
        octeti[2 * i] = static_cast<std::uint8_t>(cap[i] >> 8);
        octeti[2 * i + 1] = static_cast<std::uint8_t>(cap[i] & 0xff);
    }
    return true;
}

}  // namespace

std::optional<AdresaSocket> parseaza_adresa_imprimanta(std::string_view text) {
    AdresaSocket a;
    std::string_view port;
    if (text.starts_with('[')) {
        std::size_t inchis = text.find(']');
        if (inchis == std::string_view::npos) return std::nullopt;
        std::string_view interior = text.substr(1, inchis - 1);
        std::string_view dupa = text.substr(inchis + 1);
        // The port must follow the bracket directly: "[::1]:80" passes, "[::1]80" does not.
        if (!dupa.starts_with(':')) return std::nullopt;
        port = dupa.substr(1);
        // The zone is the decimal text after "%"; "[fe80::1%]:80" is refused because an empty zone
        // has no digit.
        if (std::size_t procent = interior.find('%'); procent != std::string_view::npos) {
            auto zona = numar_zecimal(interior.substr(procent + 1), UINT32_MAX);
            if (!zona) return std::nullopt;
            a.zona = *zona;
            interior = interior.substr(0, procent);
        }
        if (!ipv6(interior, a.ip.data())) return std::nullopt;
        a.familie = AdresaSocket::Familie::ipv6;
    } else {
        // The last colon splits off the port; an unbracketed IPv6 text such as "::1:80" then fails
        // as IPv4.
        std::size_t doua_puncte = text.rfind(':');
        if (doua_puncte == std::string_view::npos) return std::nullopt;
        if (!ipv4(text.substr(0, doua_puncte), a.ip.data())) return std::nullopt;
        port = text.substr(doua_puncte + 1);
        a.familie = AdresaSocket::Familie::ipv4;
    }
    // Leading zeros are allowed here: "0080" is port 80.
    auto p = numar_zecimal(port, 65535);
    if (!p) return std::nullopt;
    a.port = static_cast<std::uint16_t>(*p);
    return a;
}

}  // namespace meruva
