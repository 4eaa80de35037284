/*
 * Pool bookkeeping: libere_ holds the idle connections and deschise_ counts every connection, all
 * under m_. schimbare_ wakes waiters whenever a connection goes idle, a slot frees up or the pool
 * closes. ia takes an idle connection, or reserves a slot and opens a new connection outside the
 * lock. A lease's destructor hands its connection back through inapoiaza.
 */
#include "sql/pool.hpp"

#include <utility>

namespace meruva {

BazinConexiuni::BazinConexiuni(std::filesystem::path fisier, OptiuniBazin optiuni)
    : fisier_(std::move(fisier)), optiuni_(optiuni) {}

std::expected<std::shared_ptr<BazinConexiuni>, std::string> BazinConexiuni::deschide(
    std::filesystem::path fisier, OptiuniBazin optiuni) {
    auto bazin = std::make_shared<BazinConexiuni>(std::move(fisier), optiuni);
    // Opening one connection up front makes a file that cannot be opened fail here; the connection
    // starts idle and is counted.
    auto prima = Conexiune::deschide(bazin->fisier_, false);
    if (!prima) return std::unexpected(prima.error());
    bazin->libere_.push_back(std::move(*prima));
    bazin->deschise_ = 1;
    return bazin;
}

std::expected<BazinConexiuni::Imprumut, std::string> BazinConexiuni::ia() {
    std::unique_lock lacat(m_);
    const auto termen = std::chrono::steady_clock::now() + optiuni_.asteptare;
    auto poate = [&] { return inchis_ || !libere_.empty() || deschise_ < optiuni_.marime; };
    // Returns false only if the condition is still false at the deadline, for example when all 4
    // connections of a size-4 pool stay leased for 8000 ms.
    if (!schimbare_.wait_until(lacat, termen, poate)) {
        return std::unexpected(std::string("pool timed out while waiting for an open connection"));
    }
    // Closed is checked before idle, so a closed pool hands out nothing.
    if (inchis_) {
        return std::unexpected(std::string("attempted to acquire a connection on a closed pool"));
    }
    if (!libere_.empty()) {
        Conexiune c = std::move(libere_.back());
        libere_.pop_back();
        return Imprumut(shared_from_this(), std::move(c));
    }
    // The slot is reserved before unlocking, so concurrent callers cannot open more than marime
    // connections while this one opens outside the lock.
    ++deschise_;
    lacat.unlock();
    auto noua = Conexiune::deschide(fisier_, false);
    if (!noua) {
        lacat.lock();
        // A failed open returns its slot and wakes every waiter, since any of them may now open.
        --deschise_;
        schimbare_.notify_all();
        return std::unexpected(noua.error());
    }
    return Imprumut(shared_from_this(), std::move(*noua));
}

void BazinConexiuni::inapoiaza(Conexiune c) {
    // Each call runs in autocommit mode: a transaction that a statement left open (BEGIN,
    // SAVEPOINT) would keep its locks and leave the next calls' writes uncommitted.
    bool refolosibila = true;
    // Reused only if the rollback really ends the transaction; otherwise the connection is closed.
    if (!sqlite3_get_autocommit(c.get())) {
        refolosibila = c.executa_tot("ROLLBACK") && sqlite3_get_autocommit(c.get());
    }
    std::unique_lock lacat(m_);
    if (!inchis_ && refolosibila) {
        libere_.push_back(std::move(c));
        schimbare_.notify_one();
        return;
    }
    // The connection is closed outside the lock. The count then drops and notify_all wakes both
    // waiters in ia and inchide(true).
    lacat.unlock();
    { Conexiune de_inchis = std::move(c); }
    lacat.lock();
    --deschise_;
    schimbare_.notify_all();
}

void BazinConexiuni::inchide(bool asteapta) {
    std::unique_lock lacat(m_);
    inchis_ = true;
    schimbare_.notify_all();  // callers waiting for a connection get the closed-pool text
    std::vector<Conexiune> de_inchis;
    // The idle connections are swapped out and closed without holding the lock.
    de_inchis.swap(libere_);
    lacat.unlock();
    const std::size_t inchise = de_inchis.size();
    de_inchis.clear();
    lacat.lock();
    deschise_ -= inchise;
    schimbare_.notify_all();
    // Each leased connection that comes back goes through inapoiaza, which closes it and lowers
    // deschise_, until the count reaches 0.
    if (asteapta) schimbare_.wait(lacat, [&] { return deschise_ == 0; });
}

BazinConexiuni::Imprumut::~Imprumut() {
    // A moved-from lease has an empty bazin_, so only the last holder returns the connection.
    if (bazin_ && conexiune_) bazin_->inapoiaza(std::move(*conexiune_));
}

}  // namespace meruva
