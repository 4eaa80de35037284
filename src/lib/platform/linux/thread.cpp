/*
 * Runs a job on a new pthread with a chosen stack size and name, and joins it before returning, so
 * the Fir on the caller's stack stays alive for the thread's whole run.
 */
#include "platform/thread.hpp"

#include <pthread.h>

#include "platform/system_error.hpp"

namespace meruva {

namespace {

struct Fir {
    std::string nume;
    std::function<void()> lucru;
};

void* porneste(void* date) {
    auto* fir = static_cast<Fir*>(date);
    pthread_setname_np(pthread_self(), fir->nume.c_str());
    fir->lucru();
    return nullptr;
}

}  // namespace

std::expected<void, std::string> ruleaza_pe_fir_propriu(std::string_view nume, std::size_t stiva,
                                                        std::function<void()> lucru) {
    // Linux thread names hold 15 characters plus the terminator, so longer names are cut.
    Fir fir{std::string(nume.substr(0, 15)), std::move(lucru)};
    pthread_attr_t atribute;
    int cod = pthread_attr_init(&atribute);
    if (cod != 0) return std::unexpected(text_eroare_sistem(cod));
    cod = pthread_attr_setstacksize(&atribute, stiva);
    pthread_t id;
    if (cod == 0) cod = pthread_create(&id, &atribute, porneste, &fir);
    pthread_attr_destroy(&atribute);
    if (cod != 0) return std::unexpected(text_eroare_sistem(cod));
    pthread_join(id, nullptr);
    return {};
}

}  // namespace meruva
