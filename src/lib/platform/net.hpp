// TCP client connections to a literal socket address, for the printers. A SocketTcp owns its
// connection and closes it (a plain close: no shutdown, no linger change) when destroyed.
// Errors are system error texts (platform/system_error.hpp). One thread at a time per socket;
// every call blocks the calling thread, bounded by the time-outs given.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace meruva {

struct AdresaSocket {
    enum class Familie { ipv4, ipv6 };
    Familie familie = Familie::ipv4;
    std::array<std::uint8_t, 16> ip{};  // network order; IPv4 uses the first four bytes
    std::uint16_t port = 0;
    std::uint32_t zona = 0;  // IPv6 zone (scope) index, 0 when none was given
};

class SocketTcp {
  public:
    // A socket of the address's family, not inherited by child processes, connected within
    // `timeout`; otherwise TEXT_CONEXIUNE_EXPIRATA, or the error of the socket or connection.
    static std::expected<SocketTcp, std::string> conecteaza(const AdresaSocket& adresa,
                                                            std::chrono::milliseconds timeout);

    // Each later send blocks at most `timeout`, then fails with the system's time-out error.
    std::expected<void, std::string> seteaza_timeout_trimitere(std::chrono::milliseconds timeout);

    // Sends every byte in order, repeating interrupted sends. A send that reports 0 bytes ends
    // with TEXT_SCRIERE_INCOMPLETA. Bytes sent before a failure stay sent. A peer that has
    // closed gives an error, never a signal.
    std::expected<void, std::string> trimite_tot(std::span<const std::uint8_t> date);

    SocketTcp(SocketTcp&& alt) noexcept;
    SocketTcp& operator=(SocketTcp&& alt) noexcept;
    SocketTcp(const SocketTcp&) = delete;
    SocketTcp& operator=(const SocketTcp&) = delete;
    ~SocketTcp();

  private:
    explicit SocketTcp(std::intptr_t descriptor) : descriptor_(descriptor) {}
    std::intptr_t descriptor_ = -1;
};

}  // namespace meruva
