/*
 * Tests ruleaza_pe_fir_propriu, which runs a body on a new thread with the requested name and
 * stack size. The caller blocks until that thread ends, so values the body writes by reference can
 * be read right after. A thread that cannot be created is reported as a system error text, and the
 * body does not run.
 */
#include "platform/thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <regex>

namespace meruva {
namespace {

TEST(FirPropriu, RuleazaCuNumeleSiStivaCerute) {
    std::string nume;
    std::size_t stiva = 0;
    bool terminat = false;
    auto r = ruleaza_pe_fir_propriu("creare-context-lung", 8 * 1024 * 1024, [&] {
        char buf[32] = {};
        pthread_getname_np(pthread_self(), buf, sizeof buf);
        nume = buf;
        pthread_attr_t a;
        pthread_getattr_np(pthread_self(), &a);
        pthread_attr_getstacksize(&a, &stiva);
        pthread_attr_destroy(&a);
        // Deeper than a 1 MiB stack allows.
        volatile char adanc[4 * 1024 * 1024];
        adanc[sizeof adanc - 1] = 1;
        terminat = adanc[sizeof adanc - 1] == 1;
    });
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(terminat) << "the caller waits for the thread to end";
    // Linux thread names hold at most 15 characters plus the terminator, so "creare-context-lung"
    // comes back cut to "creare-context-".
    EXPECT_EQ(nume, "creare-context-");
    EXPECT_GE(stiva, 8u * 1024 * 1024);
}

TEST(FirPropriu, UnFirCareNuPoatePornirePrimesteEroareaSistemului) {
    bool a_rulat = false;
    auto r = ruleaza_pe_fir_propriu("imposibil", std::size_t{1} << 62, [&] { a_rulat = true; });
    ASSERT_FALSE(r);
    EXPECT_TRUE(std::regex_match(r.error(), std::regex(".+ \\(os error [0-9]+\\)"))) << r.error();
    EXPECT_FALSE(a_rulat);
}

}  // namespace
}  // namespace meruva
