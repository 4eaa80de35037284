/*
 * Opens TCP client connections with a bounded connect and sends whole buffers over them.
 * conecteaza builds an IPv4 or IPv6 address, makes the socket non-blocking only around connect,
 * then polls for writability until the deadline and reads SO_ERROR for the outcome. SocketTcp owns
 * its descriptor: a move hands it over and leaves -1 behind, which the destructor and move
 * assignment treat as nothing to close.
 */
#include "platform/net.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/write_all.hpp"
#include "platform/system_error.hpp"

namespace meruva {

namespace {

std::unexpected<std::string> eroare(int cod) { return std::unexpected(text_eroare_sistem(cod)); }

}  // namespace

std::expected<SocketTcp, std::string> SocketTcp::conecteaza(const AdresaSocket& adresa,
                                                            std::chrono::milliseconds timeout) {
    // sockaddr_storage is large enough for either family; lungime tells connect how much of it is
    // filled in.
    sockaddr_storage ss{};
    socklen_t lungime = 0;
    int familie = 0;
    if (adresa.familie == AdresaSocket::Familie::ipv4) {
        auto* sin = reinterpret_cast<sockaddr_in*>(&ss);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(adresa.port);
        std::memcpy(&sin->sin_addr, adresa.ip.data(), 4);
        lungime = sizeof(sockaddr_in);
        familie = AF_INET;
    } else {
        auto* sin6 = reinterpret_cast<sockaddr_in6*>(&ss);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_port = htons(adresa.port);
        std::memcpy(&sin6->sin6_addr, adresa.ip.data(), 16);
        sin6->sin6_scope_id = adresa.zona;
        lungime = sizeof(sockaddr_in6);
        familie = AF_INET6;
    }

    int fd = ::socket(familie, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return eroare(errno);
    SocketTcp socket(fd);  // closed on every path below

    // Non-blocking only for the connect itself, so that its wait can be bounded.
    int flaguri = ::fcntl(fd, F_GETFL);
    if (flaguri < 0 || ::fcntl(fd, F_SETFL, flaguri | O_NONBLOCK) < 0) return eroare(errno);
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&ss), lungime);
    // errno is kept before the next fcntl can overwrite it.
    int cod = rc == 0 ? 0 : errno;
    // Blocking mode is restored before any wait, so the returned socket behaves as a blocking one
    // for later sends and their time-out.
    if (::fcntl(fd, F_SETFL, flaguri) < 0) return eroare(errno);
    if (rc == 0) return socket;
    // An interrupted connect goes on in the background, like one in progress.
    if (cod != EINPROGRESS && cod != EINTR) return eroare(cod);

    const auto termen = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The remaining time is recomputed on each turn and rounded up, so a poll interrupted by
        // EINTR resumes with only what is left; 2.3 ms left gives a 3 ms poll, not 0 or 2.
        auto ramas =
            std::chrono::ceil<std::chrono::milliseconds>(termen - std::chrono::steady_clock::now());
        if (ramas.count() <= 0) return std::unexpected(std::string(TEXT_CONEXIUNE_EXPIRATA));
        pollfd p{fd, POLLOUT, 0};
        int n = ::poll(&p, 1, static_cast<int>(ramas.count()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return eroare(errno);
        }
        // A poll answer of 0 means the deadline passed with the connection still pending.
        if (n == 0) return std::unexpected(std::string(TEXT_CONEXIUNE_EXPIRATA));
        int eroare_socket = 0;
        socklen_t l = sizeof eroare_socket;
        // Writability only says the connect finished; SO_ERROR tells whether it succeeded or
        // failed, for example with ECONNREFUSED.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &eroare_socket, &l) < 0) return eroare(errno);
        if (eroare_socket != 0) return eroare(eroare_socket);
        return socket;
    }
}

std::expected<void, std::string> SocketTcp::seteaza_timeout_trimitere(
    std::chrono::milliseconds timeout) {
    timeval tv{};
    // Splits milliseconds into seconds and microseconds: 2500 ms gives 2 s and 500000 us.
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
    if (::setsockopt(static_cast<int>(descriptor_), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) < 0) {
        return eroare(errno);
    }
    return {};
}

std::expected<void, std::string> SocketTcp::trimite_tot(std::span<const std::uint8_t> date) {
    int fd = static_cast<int>(descriptor_);
    // MSG_NOSIGNAL: a printer that has closed gives EPIPE instead of killing the process.
    return linux_io::scrie_tot(date, [fd](const std::uint8_t* p, std::size_t n) {
        return ::send(fd, p, n, MSG_NOSIGNAL);
    });
}

SocketTcp::SocketTcp(SocketTcp&& alt) noexcept : descriptor_(alt.descriptor_) {
    alt.descriptor_ = -1;
}

SocketTcp& SocketTcp::operator=(SocketTcp&& alt) noexcept {
    if (this != &alt) {
        // The descriptor already held is closed before the other's is taken over.
        if (descriptor_ >= 0) ::close(static_cast<int>(descriptor_));
        descriptor_ = alt.descriptor_;
        alt.descriptor_ = -1;
    }
    return *this;
}

SocketTcp::~SocketTcp() {
    // No retry on EINTR: on Linux the descriptor is released whatever close answers.
    if (descriptor_ >= 0) ::close(static_cast<int>(descriptor_));
}

}  // namespace meruva
