// Bench-only: preloaded into the program by scripts/bench-window (LD_PRELOAD), never linked into
// anything shipped. It notes, on CLOCK_MONOTONIC (the clock of Python's time.monotonic), when the
// program passes the milestones of its start and of every bridge call, by standing in front of
// the library functions the program calls there, and writes them at exit as lines
// "NAME SECONDS [DETAIL]" to the file named by MERUVA_URME.
//
// Events are kept in memory and written only at exit, so that noting one costs a clock read
// and an atomic increment: the intervals between them are not stretched by any output.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

enum Tip : unsigned char {
    MAIN,       // __libc_start_main: the libraries are linked and initialised
    TOOLKIT,    // gtk_init_check has returned: connected to the display
    CONTEXT,    // the web context is created
    INCARCARE,  // the view asks for its page: the web processes start from here
    ACTIV,      // the scheme handler is asked for a file of the page
    SOSIRE,     // a call of the page reaches the host
    PAS,        // sqlite3_step on a pool worker
    RESET,      // sqlite3_reset: a statement is done
    RASPUNS,    // the answer of a call is handed to the web view
};
constexpr const char* NUME[] = {"main",   "toolkit", "context", "incarcare", "activ",
                                "sosire", "pas",     "reset",   "raspuns"};

struct Eveniment {
    double timp;
    Tip tip;
};

// Untouched pages of this array are never resident: it costs memory only as it fills.
constexpr std::size_t CAPACITATE = 1 << 21;
Eveniment evenimente[CAPACITATE];
std::atomic<std::size_t> numar{0};
char fisier[4096];

double acum() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void noteaza(Tip tip) {
    const double t = acum();
    const std::size_t i = numar.fetch_add(1, std::memory_order_relaxed);
    if (i < CAPACITATE) evenimente[i] = {t, tip};
}

template <class F>
F urmatoarea(F& loc, const char* nume) {
    if (!loc) loc = reinterpret_cast<F>(dlsym(RTLD_NEXT, nume));
    return loc;
}

// The web and network processes inherit the environment: they must run without this library.
__attribute__((constructor)) void porneste() {
    if (const char* f = getenv("MERUVA_URME")) std::snprintf(fisier, sizeof fisier, "%s", f);
    unsetenv("LD_PRELOAD");
    unsetenv("MERUVA_URME");
}

__attribute__((destructor)) void scrie() {
    if (!fisier[0]) return;
    FILE* f = std::fopen(fisier, "w");
    if (!f) return;
    const std::size_t n = std::min(numar.load(), CAPACITATE);
    for (std::size_t i = 0; i < n; ++i)
        std::fprintf(f, "%s %.9f\n", NUME[evenimente[i].tip], evenimente[i].timp);
    std::fclose(f);
}

}  // namespace

extern "C" {

using Main = int (*)(int, char**, char**);
using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtld_fini)(), void* stack_end) {
    static StartMain real;
    noteaza(MAIN);
    return urmatoarea(real, "__libc_start_main")(main, argc, argv, init, fini, rtld_fini,
                                                 stack_end);
}

gboolean gtk_init_check(int* argc, char*** argv) {
    static gboolean (*real)(int*, char***);
    const gboolean r = urmatoarea(real, "gtk_init_check")(argc, argv);
    noteaza(TOOLKIT);
    return r;
}

WebKitWebContext* webkit_web_context_new_with_website_data_manager(
    WebKitWebsiteDataManager* manager) {
    static WebKitWebContext* (*real)(WebKitWebsiteDataManager*);
    WebKitWebContext* r =
        urmatoarea(real, "webkit_web_context_new_with_website_data_manager")(manager);
    noteaza(CONTEXT);
    return r;
}

void webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
    static void (*real)(WebKitWebView*, const gchar*);
    noteaza(INCARCARE);
    urmatoarea(real, "webkit_web_view_load_uri")(view, uri);
}

const gchar* webkit_uri_scheme_request_get_path(WebKitURISchemeRequest* cerere) {
    static const gchar* (*real)(WebKitURISchemeRequest*);
    noteaza(ACTIV);
    return urmatoarea(real, "webkit_uri_scheme_request_get_path")(cerere);
}

WebKitScriptMessageReply* webkit_script_message_reply_ref(WebKitScriptMessageReply* reply) {
    static WebKitScriptMessageReply* (*real)(WebKitScriptMessageReply*);
    noteaza(SOSIRE);
    return urmatoarea(real, "webkit_script_message_reply_ref")(reply);
}

void webkit_script_message_reply_return_value(WebKitScriptMessageReply* reply, JSCValue* v) {
    static void (*real)(WebKitScriptMessageReply*, JSCValue*);
    urmatoarea(real, "webkit_script_message_reply_return_value")(reply, v);
    noteaza(RASPUNS);
}

int sqlite3_step(sqlite3_stmt* st) {
    static int (*real)(sqlite3_stmt*);
    noteaza(PAS);
    return urmatoarea(real, "sqlite3_step")(st);
}

int sqlite3_reset(sqlite3_stmt* st) {
    static int (*real)(sqlite3_stmt*);
    const int r = urmatoarea(real, "sqlite3_reset")(st);
    noteaza(RESET);
    return r;
}

}  // extern "C"
