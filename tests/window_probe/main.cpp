// Test-only: the window host of the program, run on a probe page instead of the application's
// page, to show in the real web view what the bridge refuses: calls from frames, calls without
// the launch's token, navigation away, links outside the opener's scope; and, with a window
// that can be neither maximized nor minimized, zoom shortcuts and the standard prototypes
// frozen, that those settings take effect (scripts/smoke-window reads the window's hints and
// presses the keys). Never shipped.
// Prints one "ok NAME" or "FAIL NAME: DETAIL" line per check, then "done"; then waits for its
// window to be closed (scripts/smoke-window does that).
//   window-probe --banc-punte SQL: the bridge benchmark instead (scripts/bench-window): the page
// sends plugin:sql|select of SQL (the real SQL layer, on the user's data folder) and then
// plugin:app|version, each many times one after the other; the probe prints one JSON line with
// the intervals between the arrivals of consecutive calls, each one round trip, then "done".
//   window-probe --bloc: the floor of a start (scripts/bench-window): the host, wired as the
// program wires it, on a page that paints one coloured block and makes no call.
#include <brotli/encode.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/application.hpp"
#include "host/opener.hpp"
#include "migrations.hpp"
#include "platform/data_folder.hpp"
#include "platform/window.hpp"
#include "sql/plugin_sql.hpp"

using namespace meruva;

namespace {

std::vector<std::uint8_t> comprima(const std::string& text) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
    std::size_t n = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                          text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &n,
                          out.data());
    out.resize(n);
    return out;
}

std::string citeste(const char* nume) {
    std::ifstream f(std::string(MERUVA_SOURCE_DIR) + "/tests/window_probe/" + nume);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void verifica(std::string_view nume, bool ok, std::string_view detaliu) {
    if (ok)
        std::printf("ok %.*s\n", static_cast<int>(nume.size()), nume.data());
    else
        std::printf("FAIL %.*s: %.*s\n", static_cast<int>(nume.size()), nume.data(),
                    static_cast<int>(detaliu.size()), detaliu.data());
}

// Answers "version" at once with "ecou version", counting those calls; answers "name" from a
// thread of its own after `n` x 40 ms with "ecou name N", as the SQL layer answers from its pool.
class PluginEcou : public Plugin {
  public:
    int apeluri = 0;
    void invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) override {
        if (cmd != "name") {
            ++apeluri;
            raspuns(json::value("ecou " + std::string(cmd)));
            return;
        }
        std::int64_t n = args.contains("n") ? args.at("n").to_number<std::int64_t>() : 0;
        fire_.emplace_back([n, raspuns = std::move(raspuns)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40 * n));
            raspuns(json::value("ecou name " + std::to_string(n)));
        });
    }
    void inchide() override {
        for (std::thread& f : fire_) f.join();
    }

  private:
    std::vector<std::thread> fire_;
};

// Notes when each call reaches the host, then hands it on. The page sends its next call as soon
// as the previous one has answered, so the time between two arrivals is one whole round trip,
// read on a clock far finer than the page's (WebKit gives the page whole milliseconds).
class Cronometrat : public Plugin {
  public:
    explicit Cronometrat(std::shared_ptr<Plugin> plugin) : plugin_(std::move(plugin)) {}
    void invoca(std::string_view cmd, const json::object& args, Raspuns raspuns) override {
        sosiri_.push_back(std::chrono::steady_clock::now());
        plugin_->invoca(cmd, args, std::move(raspuns));
    }
    void inchide() override { plugin_->inchide(); }

    // Milliseconds between the last n + 1 arrivals.
    json::array intervale(std::size_t n) const {
        json::array ms;
        for (std::size_t i = sosiri_.size() - std::min(n + 1, sosiri_.size()) + 1;
             i < sosiri_.size(); ++i)
            ms.push_back(
                std::chrono::duration<double, std::milli>(sosiri_[i] - sosiri_[i - 1]).count());
        return ms;
    }

  private:
    std::shared_ptr<Plugin> plugin_;
    std::vector<std::chrono::steady_clock::time_point> sosiri_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool banc = argc == 3 && std::string_view(argv[1]) == "--banc-punte";
    const bool bloc = argc == 2 && std::string_view(argv[1]) == "--bloc";
    std::string pagina = citeste(banc ? "banc-punte.html" : bloc ? "bloc.html" : "index.html");
    const std::string cadru = citeste("frame.html");
    if (banc) {
        constexpr std::string_view loc = "__INTEROGARE__";
        pagina.replace(pagina.find(loc), loc.size(), json::serialize(json::string(argv[2])));
    }
    const std::vector<std::uint8_t> c_cadru = comprima(cadru), c_pagina = comprima(pagina);
    const Activ intrari[] = {{"/frame.html", c_cadru, cadru.size()},
                             {"/index.html", c_pagina, pagina.size()}};
    TabelaActive tabela{intrari};

    auto context = construieste_context(tabela);
    if (!context) return 1;
    if (!banc && !bloc) {
        // Settings the program leaves at what the toolkit does anyway, turned the other way so
        // that they show.
        context->ferestre[0].maximizabila = false;
        context->ferestre[0].minimizabila = false;
        context->ferestre[0].scurtaturi_zoom = true;
        context->securitate.prototipuri_inghetate = true;
    }
    if (auto gata = pregateste_interfata(); !gata) {
        std::fprintf(stderr, "%s\n", gata.error().c_str());
        return 1;
    }

    std::vector<std::string> lansate;
    auto ecou = std::make_shared<PluginEcou>();
    ConstructorAplicatie constructor;
    constructor.plugin(
        "opener",
        [&lansate](const Context& c) {
            return std::make_shared<PluginOpener>(
                c.granturi.domeniu_url_opener,
                [&lansate](const std::string& url) -> std::expected<void, std::string> {
                    lansate.push_back(url);
                    return {};
                });
        },
        std::string(script_opener()));
    // The real SQL layer, on the user's data folder, as the program has it.
    auto plugin_sql = [](const Context& c) {
        return std::make_shared<PluginSql>(
            [id = c.identificator] { return folder_date_aplicatie(id); },
            std::map<std::string, std::vector<Migrare>>{{std::string(URL_BAZA_DATE), migrari()}});
    };
    std::shared_ptr<Cronometrat> sql, app;
    if (bloc) {
        constructor.plugin("sql", plugin_sql);
    } else if (banc) {
        app = std::make_shared<Cronometrat>(ecou);
        constructor.plugin("app", [app](const Context&) { return app; });
        constructor.plugin("sql", [&sql, plugin_sql](const Context& c) {
            sql = std::make_shared<Cronometrat>(plugin_sql(c));
            return sql;
        });
    } else {
        constructor.plugin("app", [ecou](const Context&) { return ecou; });
    }
    constructor.handler([&](const Apel& apel, const Raspuns& raspuns) {
        if (banc && apel.comanda == "raport_banc") {
            json::object raport = apel.args;
            if (const json::value* n = raport.if_contains("apeluri"); n && n->is_int64()) {
                raport["intervale_sql"] = sql->intervale(n->as_int64());
                raport["intervale_app"] = app->intervale(n->as_int64());
            }
            std::printf("%s\ndone\n", json::serialize(raport).c_str());
            std::fflush(stdout);
            raspuns(json::value(nullptr));
            return true;
        }
        if (apel.comanda != "raport") return false;
        const json::value* rezultate = apel.args.if_contains("rezultate");
        bool are = rezultate && rezultate->is_array() && !rezultate->get_array().empty();
        verifica("only the probe page's own report reaches the handler", are,
                 "an empty report got through");
        if (are) {
            for (const json::value& r : rezultate->get_array()) {
                const json::object& o = r.as_object();
                verifica(o.at("nume").as_string(), o.at("ok").as_bool(),
                         o.at("detaliu").as_string());
            }
        }
        std::string detaliu;
        for (const std::string& l : lansate) detaliu += l + " ";
        verifica(
            "a click on a target _blank https link reaches the default handler, a file link "
            "does not",
            lansate == std::vector<std::string>{"https://example.com/meniu"}, detaliu);
        verifica("no call from a frame reached a plugin", ecou->apeluri == 1,
                 std::to_string(ecou->apeluri) + " calls");
        std::printf("done\n");
        std::fflush(stdout);
        raspuns(json::value(nullptr));
        return true;
    });
    auto aplicatie = std::move(constructor).construieste(std::move(*context));
    auto rulata = ruleaza_bucla(*aplicatie);
    aplicatie->inchide();
    if (!rulata) {
        std::fprintf(stderr, "%s\n", rulata.error().c_str());
        return 1;
    }
    return 0;
}
