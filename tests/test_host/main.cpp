// Test-only host: serves the embedded page and the page's calls over HTTP on 127.0.0.1, through
// the same dispatcher, plugins and handler as the window. Never shipped.
//   test-host --data-dir DIR [--port N]
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "host/assets.hpp"
#include "host/config.hpp"
#include "host/dispatcher.hpp"
#include "migrations.hpp"
#include "native_commands.hpp"
#include "sql/plugin_sql.hpp"

using namespace meruva;

int main(int argc, char** argv) {
    std::string data_dir;
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data-dir") == 0)
            data_dir = argv[i + 1];
        else if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[i + 1]);
    }
    if (data_dir.empty()) {
        std::fprintf(stderr, "usage: test-host --data-dir DIR [--port N]\n");
        return 2;
    }

    // SIGTERM and SIGINT are taken by a thread of their own, which stops the server.
    sigset_t semnale;
    sigemptyset(&semnale);
    sigaddset(&semnale, SIGTERM);
    sigaddset(&semnale, SIGINT);
    pthread_sigmask(SIG_BLOCK, &semnale, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto context = construieste_context(tabela_active_incorporata());
    if (!context) {
        std::fprintf(stderr, "%s\n", context.error().c_str());
        return 1;
    }
    std::map<std::string, std::vector<Migrare>> in_asteptare;
    in_asteptare.emplace(std::string(URL_BAZA_DATE), migrari());
    const FolderBaza folder_date = [dir = std::filesystem::path(data_dir)]()
        -> std::expected<std::filesystem::path, std::string> { return dir; };
    auto sql = std::make_shared<PluginSql>(folder_date, std::move(in_asteptare));

    // The window runs native commands on its one main thread; keep them one at a time here too.
    std::mutex nativ;
    HandlerApel handler = [&nativ, &folder_date](const Apel& apel, const Raspuns& r) {
        std::lock_guard lock(nativ);
        return trateaza_apel(apel, r, folder_date);
    };
    Dispecer dispecer(*context, {{"sql", sql}}, handler);

    httplib::Server server;
    // One request per connection: a stop then never waits for idle keep-alive connections.
    server.set_keep_alive_max_count(1);
    server.Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        const Activ* activ = cauta_activ(*context->active, req.path);
        if (!activ) {
            res.status = 404;
            return;
        }
        auto continut = inflateaza(*activ);
        if (!continut) {
            res.status = 500;
            res.set_content(continut.error(), "text/plain");
            return;
        }
        res.set_content(std::move(*continut), std::string(tip_continut(activ->cheie)));
    });
    server.Post("/invoke", [&](const httplib::Request& req, httplib::Response& res) {
        boost::system::error_code ec;
        json::value corp = json::parse(req.body, ec);
        json::object raspuns;
        if (ec || !corp.is_object() || !corp.as_object().contains("cmd") ||
            !corp.as_object().at("cmd").is_string()) {
            raspuns["err"] = "malformed call";
        } else {
            Apel apel;
            apel.comanda = std::string(corp.as_object().at("cmd").get_string());
            if (auto* a = corp.as_object().if_contains("args"); a && a->is_object()) {
                apel.args = a->get_object();
            }
            apel.fereastra = "main";
            apel.pagina_locala = true;
            std::promise<Rezultat> promis;
            auto viitor = promis.get_future();
            auto o_data = std::make_shared<std::once_flag>();
            dispecer.trimite(apel, [&promis, o_data](Rezultat r) {
                std::call_once(*o_data, [&] { promis.set_value(std::move(r)); });
            });
            Rezultat r = viitor.get();
            if (r)
                raspuns["ok"] = std::move(*r);
            else
                raspuns["err"] = r.error();
        }
        res.set_content(json::serialize(raspuns), "application/json");
    });

    int port_legat = port == 0 ? server.bind_to_any_port("127.0.0.1")
                               : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_legat <= 0) {
        std::fprintf(stderr, "test-host: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::atomic<bool> terminat = false;
    std::thread oprire([&] {
        int semnal = 0;
        sigwait(&semnale, &semnal);
        // A signal may come before the server has entered its loop; stop() is a no-op then.
        while (!server.is_running() && !terminat)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.stop();
    });
    std::printf("listening on http://127.0.0.1:%d\n", port_legat);
    std::fflush(stdout);
    server.listen_after_bind();
    terminat = true;
    pthread_kill(oprire.native_handle(), SIGTERM);  // wakes the waiting thread if no signal came
    oprire.join();
    dispecer.inchide();
    return 0;
}
