// Test helpers for the native commands: calling trateaza_apel as the page would, and loopback
// TCP listeners (127.0.0.1 or ::1 only) that stand in for printers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/apel.hpp"
#include "native_commands.hpp"

namespace meruva::test {

struct Raspuns {
    bool preluat = false;  // what trateaza_apel returned
    int raspunsuri = 0;    // how many times it answered
    Rezultat rezultat = json::value(nullptr);
};

// `folder_date`: where scrie_fisier keeps its marks; the printer's command needs none.
inline Raspuns apeleaza(
    std::string comanda, json::object args, const FolderBaza& folder_date = [] {
        return std::expected<std::filesystem::path, std::string>(std::unexpect,
                                                                 "no data folder in this test");
    }) {
    Apel apel{std::move(comanda), std::move(args), "main", true};
    Raspuns r;
    r.preluat = trateaza_apel(
        apel,
        [&r](Rezultat x) {
            ++r.raspunsuri;
            r.rezultat = std::move(x);
        },
        folder_date);
    return r;
}

inline json::array ca_json(const std::vector<std::uint8_t>& octeti) {
    json::array a;
    for (auto b : octeti) a.emplace_back(b);
    return a;
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& alt) noexcept : fd_(alt.fd_) { alt.fd_ = -1; }
    Descriptor& operator=(Descriptor&& alt) noexcept {
        std::swap(fd_, alt.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// A TCP socket bound to a free port of the loopback address. With `asculta` it listens with the
// given backlog; without, the port stays reserved and refuses connections.
class Ascultator {
  public:
    static std::unique_ptr<Ascultator> pe_loopback(bool ipv6, bool asculta = true, int backlog = 16,
                                                   int buffer_primire = 0) {
        int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        auto a = std::unique_ptr<Ascultator>(new Ascultator(fd, ipv6));
        if (buffer_primire > 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer_primire, sizeof buffer_primire);
        }
        sockaddr_storage ss{};
        socklen_t l;
        if (ipv6) {
            auto* s = reinterpret_cast<sockaddr_in6*>(&ss);
            s->sin6_family = AF_INET6;
            s->sin6_addr = in6addr_loopback;
            l = sizeof *s;
        } else {
            auto* s = reinterpret_cast<sockaddr_in*>(&ss);
            s->sin_family = AF_INET;
            s->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            l = sizeof *s;
        }
        if (::bind(fd, reinterpret_cast<sockaddr*>(&ss), l) != 0) return nullptr;
        if (asculta && ::listen(fd, backlog) != 0) return nullptr;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &l) != 0) return nullptr;
        a->port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port
                              : reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
        return a;
    }

    std::string adresa() const { return (ipv6_ ? "[::1]:" : "127.0.0.1:") + std::to_string(port_); }
    std::uint16_t port() const { return port_; }
    int fd() const { return fd_.fd(); }

    // True when a connection waits to be accepted within `ms`.
    bool conexiune_in_asteptare(int ms = 0) const {
        pollfd p{fd(), POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }

    Descriptor accepta() const {
        return Descriptor(::accept4(fd(), nullptr, nullptr, SOCK_CLOEXEC));
    }

  private:
    Ascultator(int fd, bool ipv6) : fd_(fd), ipv6_(ipv6) {}
    Descriptor fd_;
    bool ipv6_;
    std::uint16_t port_ = 0;
};

// Every byte until the peer closes.
inline std::vector<std::uint8_t> citeste_pana_la_inchidere(int fd) {
    std::vector<std::uint8_t> tot;
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return tot;
        tot.insert(tot.end(), buf, buf + n);
    }
}

}  // namespace meruva::test
