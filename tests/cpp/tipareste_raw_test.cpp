/*
 * Tests the tipareste_raw command, which sends a list of bytes to a printer address over TCP.
 * Calls made through apeleaza first check the command name, then the arguments, then the IP:port
 * form of the address, and make no connection when any of these is refused. Ascultator listeners
 * on loopback then receive the data, refuse it, fill their accept queue or stop reading, so each
 * error text and each 3 s time-out can be checked. Peers that read run on their own threads,
 * because the send runs on the test thread.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "native_test_support.hpp"
#include "platform/system_error.hpp"

namespace meruva {
namespace {

using test::apeleaza;
using test::Ascultator;
using test::ca_json;
using Ceas = std::chrono::steady_clock;

// The expected refusal quotes the address exactly as it was sent, with any spaces or tabs.
std::string mesaj_adresa(const std::string& adresa) {
    return "Adresă invalidă: " + adresa + ". Format așteptat: IP:port, ex. 192.168.1.50:9100";
}

// Seconds elapsed since start, as a double.
double secunde_de_la(Ceas::time_point start) {
    return std::chrono::duration<double>(Ceas::now() - start).count();
}

TEST(TiparesteRaw, TextulErorilorDeSistem) {
    // The tests run in the C locale, so the system's message is glibc's English one.
    EXPECT_EQ(text_eroare_sistem(ECONNREFUSED), "Connection refused (os error 111)");
    EXPECT_EQ(text_eroare_sistem(EAGAIN), "Resource temporarily unavailable (os error 11)");
}

// Command names match with exact case and no trimming; a name that does not match is not taken up
// and gets no answer at all.
TEST(TiparesteRaw, NumaiNumeleExacteSuntPreluate) {
    for (const char* nume : {"Tipareste_raw", "tipareste_raw ", " tipareste_raw", "TIPARESTE_RAW",
                             "scrie_Fisier", "scrie_fisier ", "", "plugin:sql|load"}) {
        auto r = apeleaza(nume, {{"adresa", "127.0.0.1:1"}, {"date", json::array{}}});
        EXPECT_FALSE(r.preluat) << '"' << nume << '"';
        EXPECT_EQ(r.raspunsuri, 0) << '"' << nume << '"';
    }
}

TEST(TiparesteRaw, AdresaRefuzataInainteDeOriceConexiune) {
    auto asc = Ascultator::pe_loopback(false);
    ASSERT_TRUE(asc);
    const std::string p = std::to_string(asc->port());
    for (const std::string& adresa :
         {"127.0.0.01:" + p, " 127.0.0.1:" + p, "127.0.0.1:" + p + " ", std::string("127.0.0.1"),
          "localhost:" + p, "127.0.0.256:" + p, "::1:" + p, "[127.0.0.1]:" + p,
          "127.0.0.1:0" + p + "0", "127.0.0.1:" + p + "\t"}) {
        auto r = apeleaza("tipareste_raw", {{"adresa", adresa}, {"date", json::array{27, 64}}});
        ASSERT_TRUE(r.preluat);
        EXPECT_EQ(r.raspunsuri, 1);
        ASSERT_FALSE(r.rezultat.has_value()) << adresa;
        EXPECT_EQ(r.rezultat.error(), mesaj_adresa(adresa));
    }
    // A 50 ms look for a pending connection shows that no refused address got as far as a connect.
    EXPECT_FALSE(asc->conexiune_in_asteptare(50)) << "a refused address reached the listener";
}

TEST(TiparesteRaw, ArgumenteGresiteInainteDeOriceConexiune) {
    auto asc = Ascultator::pe_loopback(false);
    ASSERT_TRUE(asc);
    const json::value adresa = json::string(asc->adresa());
    const std::string pre = "invalid args `date` for command `tipareste_raw`: ";
    struct Caz {
        json::object args;
        std::string mesaj;
    };
    // The order of the checks shows in which error wins: adresa is read before date, a bad date
    // element is reported before the address text is parsed, and the key names match
    // case-sensitively, so "Adresa" and "Date" are ignored.
    const Caz cazuri[] = {
        {{{"adresa", adresa}, {"date", json::array{1, 256}}},
         pre + "invalid value: integer `256`, expected u8"},
        {{{"adresa", adresa}, {"date", json::array{-1}}},
         pre + "invalid value: integer `-1`, expected u8"},
        {{{"adresa", adresa}, {"date", json::array{1.5}}},
         pre + "invalid type: floating point `1.5`, expected u8"},
        {{{"adresa", adresa}, {"date", "27,64"}},
         pre + "invalid type: string \"27,64\", expected a sequence"},
        {{{"adresa", adresa}, {"date", nullptr}}, pre + "invalid type: null, expected a sequence"},
        {{{"adresa", adresa}}, pre + "command tipareste_raw missing required key date"},
        {{{"date", json::array{1}}},
         "invalid args `adresa` for command `tipareste_raw`: command tipareste_raw missing "
         "required key adresa"},
        {{{"adresa", 9100}, {"date", json::array{1}}},
         "invalid args `adresa` for command `tipareste_raw`: invalid type: integer `9100`, "
         "expected a string"},
        // The keys are read in order, and both before the address is looked at.
        {{{"date", "x"}},
         "invalid args `adresa` for command `tipareste_raw`: command "
         "tipareste_raw missing required key adresa"},
        {{{"adresa", "nu e adresa"}, {"date", json::array{300}}},
         pre + "invalid value: integer `300`, expected u8"},
        {{{"Adresa", adresa}, {"adresa", adresa}, {"Date", json::array{}}},
         pre + "command tipareste_raw missing required key date"},
    };
    for (const auto& c : cazuri) {
        auto r = apeleaza("tipareste_raw", c.args);
        ASSERT_TRUE(r.preluat);
        EXPECT_EQ(r.raspunsuri, 1);
        ASSERT_FALSE(r.rezultat.has_value()) << json::serialize(c.args);
        EXPECT_EQ(r.rezultat.error(), c.mesaj);
    }
    EXPECT_FALSE(asc->conexiune_in_asteptare(50)) << "bad arguments reached the listener";
}

// Both loopback families: false for 127.0.0.1, true for ::1.
class TiparesteRawPeLoopback : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        asc_ = Ascultator::pe_loopback(GetParam());
        // Only a missing IPv6 loopback skips the test; an IPv4 listener that fails to open fails
        // it.
        if (!asc_ && GetParam()) GTEST_SKIP() << "no IPv6 loopback on this machine";
        ASSERT_TRUE(asc_);
    }

    // Prints `date` through the page's call while a peer records everything until it sees the
    // connection closed.
    std::pair<Rezultat, std::vector<std::uint8_t>> tipareste(const std::vector<std::uint8_t>& date,
                                                             std::string adresa = "") {
        // The peer starts accepting before the call so that the connection finds a reader;
        // launch::async gives the peer a thread of its own.
        auto primite = std::async(std::launch::async, [this] {
            auto conexiune = asc_->accepta();
            return test::citeste_pana_la_inchidere(conexiune.fd());
        });
        // An empty adresa argument means the listener's own address.
        auto r = apeleaza("tipareste_raw", {{"adresa", adresa.empty() ? asc_->adresa() : adresa},
                                            {"date", ca_json(date)}});
        EXPECT_TRUE(r.preluat);
        EXPECT_EQ(r.raspunsuri, 1);
        // primite.get() waits until the peer sees the connection closed, so every byte sent is in
        // the vector by then.
        return {r.rezultat, primite.get()};
    }

    std::unique_ptr<Ascultator> asc_;
};

TEST_P(TiparesteRawPeLoopback, DateGoaleConecteazaSiInchid) {
    // Empty data still connects and closes: the peer gets zero bytes and the result is null.
    auto [r, primite] = tipareste({});
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(r->is_null());
    EXPECT_TRUE(primite.empty());
}

TEST_P(TiparesteRawPeLoopback, UnBiletDe64KiBSosesteIntregInOrdine) {
    std::vector<std::uint8_t> bilet(64 * 1024);
    // A fixed seed makes the 64 KiB ticket the same on every run while its bytes still vary, so a
    // reordered or dropped chunk shows.
    std::mt19937 gen(5);
    for (auto& b : bilet) b = static_cast<std::uint8_t>(gen());
    auto [r, primite] = tipareste(bilet);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(r->is_null());
    EXPECT_EQ(primite, bilet);
}

TEST_P(TiparesteRawPeLoopback, ConexiuneRefuzata) {
    // With asculta=false the port is held without listening, so a connection to it is refused.
    auto rezervat = Ascultator::pe_loopback(GetParam(), /*asculta=*/false);
    ASSERT_TRUE(rezervat);
    auto r = apeleaza("tipareste_raw", {{"adresa", rezervat->adresa()}, {"date", json::array{1}}});
    ASSERT_FALSE(r.rezultat.has_value());
    EXPECT_EQ(r.rezultat.error(), "Nu mă pot conecta la imprimanta " + rezervat->adresa() + ": " +
                                      text_eroare_sistem(ECONNREFUSED));
}

// Each test name gets the suffix ipv6 or ipv4 from its bool parameter.
INSTANTIATE_TEST_SUITE_P(Familii, TiparesteRawPeLoopback, testing::Bool(),
                         [](const auto& info) { return info.param ? "ipv6" : "ipv4"; });

TEST(TiparesteRaw, AdresaIpv4MapataPeSocketIpv6) {
    auto asc = Ascultator::pe_loopback(false);
    ASSERT_TRUE(asc);
    if (!Ascultator::pe_loopback(true)) GTEST_SKIP() << "no IPv6 on this machine";
    auto primite = std::async(std::launch::async, [&] {
        auto c = asc->accepta();
        return test::citeste_pana_la_inchidere(c.fd());
    });
    // An IPv4 address written in the bracketed IPv4-mapped IPv6 form reaches the IPv4 listener.
    auto r = tipareste_raw("[::ffff:127.0.0.1]:" + std::to_string(asc->port()),
                           std::vector<std::uint8_t>{0x1b, 0x40, 'A'});
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(primite.get(), (std::vector<std::uint8_t>{0x1b, 0x40, 'A'}));
}

// A printer that closes while the ticket is still going out: an error, not SIGPIPE.
TEST(TiparesteRaw, ImprimantaCareInchideDaEroareNuSemnal) {
    // Uses a backlog of 16 and a 64 KiB receive buffer, so most of the 32 MiB send is still
    // pending when the peer closes.
    auto asc = Ascultator::pe_loopback(false, true, 16, 64 * 1024);
    ASSERT_TRUE(asc);
    // The peer accepts and drops the connection at once; a later write then meets the closed
    // connection with EPIPE or ECONNRESET, depending on timing.
    std::thread inchide([&] { auto c = asc->accepta(); });
    std::vector<std::uint8_t> mult(32 * 1024 * 1024, 'x');
    auto r = tipareste_raw(asc->adresa(), mult);
    inchide.join();
    ASSERT_FALSE(r.has_value());
    const std::string pre = "Eroare la trimiterea către imprimantă: ";
    EXPECT_TRUE(r.error() == pre + text_eroare_sistem(EPIPE) ||
                r.error() == pre + text_eroare_sistem(ECONNRESET))
        << r.error();
}

// Fills a listener's accept queue with connections nobody accepts, until one more connection
// no longer completes: the kernel then drops new SYNs, as an unanswering printer would.
std::vector<test::Descriptor> umple_coada(const Ascultator& asc) {
    std::vector<test::Descriptor> clienti;
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(asc.port());
    // Tries at most 64 connections. If every one of them completes, an empty vector is returned,
    // which the test reads as a queue that never filled.
    for (int i = 0; i < 64; ++i) {
        test::Descriptor c(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        int rc = ::connect(c.fd(), reinterpret_cast<sockaddr*>(&sin), sizeof sin);
        bool gata = rc == 0;
        // A non-blocking connect that is still in progress gets 300 ms to become writable; a poll
        // that times out marks the queue as full.
        if (!gata && errno == EINPROGRESS) {
            pollfd p{c.fd(), POLLOUT, 0};
            gata = ::poll(&p, 1, 300) == 1;
        }
        // The sockets are kept open, because closing them would free places in the queue.
        clienti.push_back(std::move(c));
        if (!gata) return clienti;
    }
    return {};
}

// Both time-outs run at once to keep the run short.
TEST(TiparesteRaw, TimeoutLaConectareSiLaTrimitereBlocata) {
    // A backlog of 0 lets the queue fill after very few connections.
    auto plina = Ascultator::pe_loopback(false, true, /*backlog=*/0);
    ASSERT_TRUE(plina);
    auto clienti = umple_coada(*plina);
    ASSERT_FALSE(clienti.empty()) << "the accept queue never filled up";

    // A roomy receive buffer: with a small one the kernel compacts the queued data and opens the
    // window a little at a time, which only adds stalled sends.
    auto nu_citeste = Ascultator::pe_loopback(false, true, 16, 1024 * 1024);
    ASSERT_TRUE(nu_citeste);
    std::promise<void> gata;
    std::thread accepta([&] {
        auto c = nu_citeste->accepta();  // held open, never read
        // The accepted connection is held until the send has been measured.
        gata.get_future().wait();
    });

    // The connect attempt runs on its own thread while the stalled send runs here, so both 3 s
    // time-outs pass at the same time.
    auto conectare = std::async(std::launch::async, [&] {
        auto start = Ceas::now();
        auto r = apeleaza("tipareste_raw", {{"adresa", plina->adresa()}, {"date", json::array{1}}});
        return std::pair(r.rezultat, secunde_de_la(start));
    });
    auto start = Ceas::now();
    std::vector<std::uint8_t> mult(32 * 1024 * 1024, 'x');
    auto trimitere = tipareste_raw(nu_citeste->adresa(), mult);
    double durata_trimitere = secunde_de_la(start);
    // The peer is released only after the send returns, which keeps its window closed during the
    // whole send.
    gata.set_value();
    accepta.join();

    auto [r, durata_conectare] = conectare.get();
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(),
              "Nu mă pot conecta la imprimanta " + plina->adresa() + ": connection timed out");
    // One connect time-out of 3 s, with room up to 4 s for scheduling.
    EXPECT_GE(durata_conectare, 2.9);
    EXPECT_LT(durata_conectare, 4.0);

    // The send that fills the buffers returns its partial count at its 3 s mark; the next one
    // moves nothing and fails after 3 s more (a window opening a crack can add another).
    ASSERT_FALSE(trimitere.has_value());
    EXPECT_EQ(trimitere.error(),
              "Eroare la trimiterea către imprimantă: " + text_eroare_sistem(EAGAIN));
    // At least two 3 s periods: the partial send and then the send that moves nothing.
    EXPECT_GE(durata_trimitere, 5.9);
    // Each crack costs 3 s more, and a busy machine opens more of them: only a send that never
    // times out comes near this.
    EXPECT_LT(durata_trimitere, 90.0);
}

}  // namespace
}  // namespace meruva
