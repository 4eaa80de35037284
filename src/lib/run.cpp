#include "run.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "host/application.hpp"
#include "host/config.hpp"
#include "host/opener.hpp"
#include "migrations.hpp"
#include "native_commands.hpp"
#include "platform/data_folder.hpp"
#include "platform/default_handler.hpp"
#include "platform/thread.hpp"
#include "platform/window.hpp"
#include "sql/plugin_sql.hpp"

namespace meruva {

namespace {

constexpr int COD_PORNIRE_ESUATA = 101;
constexpr std::size_t STIVA_CONTEXT = 8 * 1024 * 1024;

[[noreturn]] void esec(const std::string& mesaj) {
    std::fprintf(stderr, "%s\n", mesaj.c_str());
    std::fflush(stderr);
    std::exit(COD_PORNIRE_ESUATA);
}

}  // namespace

void run() {
    // 1. The builder only describes the application: nothing below creates a window, a
    //    thread, a file, a socket or a database until step 6.
    ConstructorAplicatie constructor;

    // 2. The link opener.
    constructor.plugin(
        "opener",
        [](const Context& c) {
            return std::make_shared<PluginOpener>(c.granturi.domeniu_url_opener,
                                                  deschide_cu_aplicatia_implicita);
        },
        std::string(script_opener()));

    // 3. and 4. The SQL access layer, with the one migration list under the database's URL.
    std::map<std::string, std::vector<Migrare>> in_asteptare;
    in_asteptare.emplace(std::string(URL_BAZA_DATE), migrari());
    constructor.plugin("sql", [in_asteptare = std::move(in_asteptare)](const Context& c) mutable {
        return std::make_shared<PluginSql>(
            [id = c.identificator] { return folder_date_aplicatie(id); }, std::move(in_asteptare));
    });

    // 5. The handler of the page's own commands, which keeps the receipt names' fates in the
    //    same data folder as the database.
    FolderBaza folder_date = [] { return folder_date_aplicatie(IDENTIFICATOR); };
    constructor.handler(
        [folder_date = std::move(folder_date)](const Apel& apel, const Raspuns& raspuns) {
            return trateaza_apel(apel, raspuns, folder_date);
        });

    // 6. The context, built on a thread of its own with a large stack.
    std::optional<std::expected<Context, std::string>> context;
    auto fir = ruleaza_pe_fir_propriu("creare-context", STIVA_CONTEXT, [&context] {
        context = construieste_context(tabela_active_incorporata());
        if (!*context) {
            std::fprintf(stderr, "building the application context failed: %s\n",
                         context->error().c_str());
        }
    });
    if (!fir) esec("unable to create thread with 8MiB stack: " + fir.error());
    if (!context || !*context) esec("the application context failed while it was being created");

    // 7. Build the application: the toolkit connects to the display and the plugins start.
    if (auto gata = pregateste_interfata(); !gata) {
        esec("error while running the application: " + gata.error());
    }
    std::unique_ptr<Aplicatie> aplicatie =
        std::move(constructor).construieste(std::move(**context));

    // 8. The main thread belongs to the event loop until the last window is closed; then
    //    every open database is closed before the process ends.
    auto rulata = ruleaza_bucla(*aplicatie);
    aplicatie->inchide();
    if (!rulata) esec("Failed to setup app: " + rulata.error());
    std::exit(0);
}

}  // namespace meruva
