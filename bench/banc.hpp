// The benchmarks' bench: a fresh database in a temporary folder, created by the real migrations on
// the first plugin:sql|load, behind a dispatcher as the page reaches it; and the page's own SQL
// statements, read from its sources so that a benchmark sends exactly what the page sends.
// A Banc owns its folder and removes it when destroyed. `trimite` and `porneste` may be called
// from any thread; the answers come from the SQL layer's task pool.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>

#include "host/config.hpp"
#include "host/dispatcher.hpp"
#include "migrations.hpp"
#include "sql/plugin_sql.hpp"

namespace meruva::banc {

[[noreturn]] inline void abandoneaza(const std::string& motiv) {
    std::fprintf(stderr, "meruva_bench: %s\n", motiv.c_str());
    std::exit(1);
}

// The text of `const NUME = `...`` in page/src/data/FISIER: the statement as the page sends it.
inline std::string sql_din_pagina(std::string_view fisier, std::string_view nume) {
    const std::string cale =
        std::string(MERUVA_SOURCE_DIR) + "/page/src/data/" + std::string(fisier);
    std::ifstream f(cale);
    std::stringstream s;
    s << f.rdbuf();
    const std::string text = s.str();
    const std::string inceput = "const " + std::string(nume) + " = `";
    const std::size_t i = text.find(inceput);
    const std::size_t j = i == std::string::npos ? i : text.find('`', i + inceput.size());
    if (j == std::string::npos) abandoneaza("no statement " + std::string(nume) + " in " + cale);
    return text.substr(i + inceput.size(), j - i - inceput.size());
}

// The request text of plugin:sql|select, as the page's ClientSql writes it.
inline std::string cerere_select(std::string_view query, json::array values = {}) {
    return json::serialize(json::object{
        {"cmd", "plugin:sql|select"},
        {"args",
         json::object{{"db", URL_BAZA_DATE}, {"query", query}, {"values", std::move(values)}}}});
}

struct Banc {
    std::filesystem::path folder;
    Context context = *construieste_context(tabela_active_incorporata());
    std::shared_ptr<PluginSql> sql;
    std::unique_ptr<Dispecer> dispecer;

    Banc() {
        char model[] = "/tmp/meruva-bench-XXXXXX";
        folder = mkdtemp(model);
        sql = std::make_shared<PluginSql>(
            [f = folder]() -> std::expected<std::filesystem::path, std::string> { return f; },
            std::map<std::string, std::vector<Migrare>>{{std::string(URL_BAZA_DATE), migrari()}});
        dispecer = std::make_unique<Dispecer>(
            context, std::map<std::string, std::shared_ptr<Plugin>>{{"sql", sql}}, nullptr);
        if (trimite(R"({"cmd":"plugin:sql|load","args":{"db":"sqlite:meruva-pos.db"}})").empty()) {
            abandoneaza("the database did not load");
        }
    }
    ~Banc() {
        dispecer->inchide();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path fisier() const { return folder / "meruva-pos.db"; }

    // One call as the transport makes it: request text in; the answer text, {"ok": ...}, comes
    // later, or an empty text for an error.
    std::future<std::string> porneste(std::string_view cerere) {
        json::object c = json::parse(cerere).as_object();
        Apel apel{std::string(c.at("cmd").as_string()), c.at("args").as_object(), "main", true};
        auto promis = std::make_shared<std::promise<std::string>>();
        auto viitor = promis->get_future();
        dispecer->trimite(apel, [promis](Rezultat r) {
            promis->set_value(r ? json::serialize(json::object{{"ok", std::move(*r)}})
                                : std::string());
        });
        return viitor;
    }

    std::string trimite(std::string_view cerere) { return porneste(cerere).get(); }
};

}  // namespace meruva::banc
