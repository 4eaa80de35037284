// A pool of connections to one database file. It opens its first connection when it is made and
// the others on demand, up to its size; a caller that finds every connection in use waits up to
// the pool's limit. A lease gives its connection back when it ends, after rolling back any
// transaction left open on it. Any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sql/sqlite.hpp"

namespace meruva {

struct OptiuniBazin {
    std::size_t marime = 4;
    // Longer than SQLite's busy time-out, so that a caller queued behind a writer that waits
    // for a lock gets a connection, and the writer's own error is the one reported.
    std::chrono::milliseconds asteptare{8000};
};

class BazinConexiuni : public std::enable_shared_from_this<BazinConexiuni> {
  public:
    class Imprumut {
      public:
        Imprumut(Imprumut&&) noexcept = default;
        Imprumut& operator=(Imprumut&&) = delete;
        ~Imprumut();
        Conexiune& operator*() { return *conexiune_; }
        Conexiune* operator->() { return &*conexiune_; }

      private:
        friend class BazinConexiuni;
        Imprumut(std::shared_ptr<BazinConexiuni> bazin, Conexiune c)
            : bazin_(std::move(bazin)), conexiune_(std::move(c)) {}
        std::shared_ptr<BazinConexiuni> bazin_;
        std::optional<Conexiune> conexiune_;
    };

    // The file must exist. Fails with the first connection's error.
    static std::expected<std::shared_ptr<BazinConexiuni>, std::string> deschide(
        std::filesystem::path fisier, OptiuniBazin optiuni);

    // A connection, or "attempted to acquire a connection on a closed pool", or after the
    // waiting limit "pool timed out while waiting for an open connection", or the error of
    // opening a new connection.
    std::expected<Imprumut, std::string> ia();

    // Hands out no more connections and closes the idle ones now. With `asteapta`, returns only
    // once every leased connection has come back and been closed; without it, those are closed
    // as they come back.
    void inchide(bool asteapta);

    // Use deschide.
    BazinConexiuni(std::filesystem::path fisier, OptiuniBazin optiuni);

  private:
    void inapoiaza(Conexiune c);

    const std::filesystem::path fisier_;
    const OptiuniBazin optiuni_;
    std::mutex m_;
    std::condition_variable schimbare_;
    std::vector<Conexiune> libere_;
    std::size_t deschise_ = 0;  // idle and leased, and those being opened
    bool inchis_ = false;
};

}  // namespace meruva
