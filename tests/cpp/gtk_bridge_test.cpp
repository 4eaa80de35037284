// Where the window's answers to the page are delivered: WebKit may be touched only from the main
// loop's thread, and SQL answers come from worker threads, also while the program closes.
#include <glib.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/linux/gtk_web_view.hpp"

namespace meruva {
namespace {

struct Livrare {
    std::thread::id fir;
    bool livrata = false;
    bool eliberata = false;
};

gboolean livreaza(gpointer date) {
    auto* l = static_cast<Livrare*>(date);
    l->fir = std::this_thread::get_id();
    l->livrata = true;
    return G_SOURCE_REMOVE;
}

void elibereaza(gpointer date) { static_cast<Livrare*>(date)->eliberata = true; }

TEST(PunteGtk, PeFirulBucleiRaspunsulPleacaInainteDeIntoarcere) {
    GMainContext* bucla = g_main_context_default();
    ASSERT_TRUE(g_main_context_acquire(bucla));
    Livrare l;
    pe_firul_buclei(livreaza, &l, elibereaza);
    EXPECT_TRUE(l.livrata);
    EXPECT_TRUE(l.eliberata);
    EXPECT_EQ(l.fir, std::this_thread::get_id());
    g_main_context_release(bucla);
}

// Once the loop has ended (the window is closed and the databases are closing), nobody owns the
// main context: an answer from a worker must wait for a loop that never comes, not run on the
// worker.
TEST(PunteGtk, UnRaspunsDeLaUnLucratorNuAtingeWebKitPeFirulLui) {
    GMainContext* bucla = g_main_context_default();
    ASSERT_FALSE(g_main_context_is_owner(bucla));
    Livrare l;
    std::thread([&l] { pe_firul_buclei(livreaza, &l, elibereaza); }).join();
    EXPECT_FALSE(l.livrata) << "delivered on the worker thread";

    ASSERT_TRUE(g_main_context_acquire(bucla));
    while (g_main_context_iteration(bucla, FALSE)) {
    }
    g_main_context_release(bucla);
    EXPECT_TRUE(l.livrata);
    EXPECT_TRUE(l.eliberata);
    EXPECT_EQ(l.fir, std::this_thread::get_id());
}

}  // namespace
}  // namespace meruva
