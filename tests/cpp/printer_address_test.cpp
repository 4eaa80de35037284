/*
 * Tests `parseaza_adresa_imprimanta`, which turns a printer address text into a family, a 16-byte
 * IP, a port and a zone. Accepted forms are checked field by field against expected values, and
 * refused forms must yield no value at all. Together the cases show that the port must always be
 * given and that IPv6 must be bracketed.
 */
#include "printer_address.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace meruva {
namespace {

using Familie = AdresaSocket::Familie;

// Only the first four bytes are set and the other twelve stay zero, so an IPv4 result compares
// against the same 16-byte array an IPv6 one uses.
std::array<std::uint8_t, 16> ip4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return {a, b, c, d};
}

// One accepted text with every field the parse must produce from it.
struct Acceptata {
    std::string text;
    Familie familie;
    std::array<std::uint8_t, 16> ip;
    std::uint16_t port;
    std::uint32_t zona;
};

TEST(AdresaImprimanta, FormeAcceptate) {
    // Expected IPv6 bytes are written in network order, two bytes per 16-bit group, high byte
    // first: the group `abcd` becomes 0xab, 0xcd; `mapata` is the `::ffff:` prefix followed by the
    // four dotted bytes.
    const std::array<std::uint8_t, 16> fe80_1 = {0xfe, 0x80, 0, 0, 0, 0, 0, 0,
                                                 0,    0,    0, 0, 0, 0, 0, 1};
    const std::array<std::uint8_t, 16> mapata = {0, 0, 0,    0,    0,   0,   0, 0,
                                                 0, 0, 0xff, 0xff, 192, 168, 1, 50};
    const std::array<std::uint8_t, 16> zero{};
    const std::array<std::uint8_t, 16> opt = {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04,
                                              0x00, 0x05, 0x00, 0x06, 0xab, 0xcd, 0xEF, 0x01};
    // `coada7` and `cap7` show a `::` standing for exactly one zero group at the end and at the
    // start; `v4_tot` shows a dotted quad filling the last 32 bits after six groups.
    const std::array<std::uint8_t, 16> coada7 = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 0};
    const std::array<std::uint8_t, 16> cap7 = {0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7};
    const std::array<std::uint8_t, 16> v4_tot = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 1, 2, 3, 4};
    // Leading zeros are accepted in the port ("09100", "0000000080" give 9100 and 80) but refused
    // in an IPv4 part; the zone reaches 4294967295, the largest 32-bit value.
    const Acceptata cazuri[] = {
        {"192.168.1.50:9100", Familie::ipv4, ip4(192, 168, 1, 50), 9100, 0},
        {"192.168.1.50:09100", Familie::ipv4, ip4(192, 168, 1, 50), 9100, 0},
        {"0.0.0.0:0", Familie::ipv4, ip4(0, 0, 0, 0), 0, 0},
        {"255.255.255.255:65535", Familie::ipv4, ip4(255, 255, 255, 255), 65535, 0},
        {"10.0.0.1:0000000080", Familie::ipv4, ip4(10, 0, 0, 1), 80, 0},
        {"[fe80::1%3]:9100", Familie::ipv6, fe80_1, 9100, 3},
        {"[::ffff:192.168.1.50]:9100", Familie::ipv6, mapata, 9100, 0},
        {"[::]:1", Familie::ipv6, zero, 1, 0},
        {"[1:2:3:4:5:6:abcd:EF01]:9100", Familie::ipv6, opt, 9100, 0},
        {"[1:2:3:4:5:6:7::]:9100", Familie::ipv6, coada7, 9100, 0},
        {"[::1:2:3:4:5:6:7]:9100", Familie::ipv6, cap7, 9100, 0},
        {"[1:2:3:4:5:6:1.2.3.4]:9100", Familie::ipv6, v4_tot, 9100, 0},
        {"[fe80::1%4294967295]:9100", Familie::ipv6, fe80_1, 9100, 4294967295u},
    };
    for (const auto& c : cazuri) {
        // The trace names the failing text, since the ASSERT below ends the whole test at its
        // first failing case.
        SCOPED_TRACE(c.text);
        auto a = parseaza_adresa_imprimanta(c.text);
        // Stops before `a` is dereferenced when the parse gave nothing.
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->familie, c.familie);
        EXPECT_EQ(a->ip, c.ip);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->zona, c.zona);
    }
}

TEST(AdresaImprimanta, FormeRefuzate) {
    // Each text breaks one rule: blanks anywhere, a missing or signed port, host names,
    // out-of-range numbers, bad `::` use, named or empty zones, and dotted parts that are
    // misplaced or overflow 128 bits.
    const char* cazuri[] = {
        "192.168.1.050:9100",     // leading zero in a part
        "192.168.1.50",           // no port
        "imprimanta.local:9100",  // host name
        "localhost:9100",
        " 192.168.1.50:9100",  // blank before
        "192.168.1.50:9100 ",  // blank after
        "192.168.1.50: 9100",
        "192.168.1.256:9100",
        "192.168.1.50:65536",
        "192.168.1.50:",
        "192.168.1:9100",
        "192.168.1.50.1:9100",
        "192.168.1.0050:9100",
        "192.168.1.-1:9100",
        "192.168.1.50:+9100",
        "192.168.1.50:9100:1",
        "fe80::1:9100",  // IPv6 without brackets
        "::1:9100",
        "[::1]",  // no port
        "[::1]9100",
        "[::1]:",
        "[::1%]:9100",      // empty zone
        "[::1%eth0]:9100",  // zone by name
        "[1::2::3]:9100",   // two "::"
        "[:::]:9100",
        "[1:2:3:4:5:6:7:8:9]:9100",
        "[1:2:3:4:5:6:7]:9100",     // seven groups, no "::"
        "[1:2:3:4::5:6:7:8]:9100",  // "::" standing for no group
        "[12345::1]:9100",
        "[::g]:9100",
        "[:1::]:9100",
        "[1::2:]:9100",
        "[::1.2.3.4:5]:9100",  // dotted part not last
        "[1.2.3.4::]:9100",
        "[::1.2.3.04]:9100",
        "[1:2:3:4:5:6:7:1.2.3.4]:9100",  // dotted part past 128 bits
        "[192.168.1.50]:9100",
        "[ ::1]:9100",
        "",
        ":9100",
    };
    for (const char* c : cazuri) {
        EXPECT_FALSE(parseaza_adresa_imprimanta(c).has_value()) << '"' << c << '"';
    }
    // The length-taking constructor keeps the trailing NUL, so the text is a valid address plus
    // one NUL byte, and it must still be refused.
    EXPECT_FALSE(parseaza_adresa_imprimanta(std::string("127.0.0.1:9100\0", 15)).has_value());
}

}  // namespace
}  // namespace meruva
