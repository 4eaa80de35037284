#include <atomic>
#include <memory>

#include "host/bridge.hpp"
#include "platform/linux/gtk_web_view.hpp"

namespace meruva {

namespace {

// One call waiting for its answer. Created, answered and freed on the main thread.
struct Asteptare {
    WebKitScriptMessageReply* reply;
    JSCContext* js;
    std::string text;
};

gboolean raspunde_acum(gpointer date) {
    auto* a = static_cast<Asteptare*>(date);
    JSCValue* valoare = jsc_value_new_string(a->js, a->text.c_str());
    webkit_script_message_reply_return_value(a->reply, valoare);
    g_object_unref(valoare);
    return G_SOURCE_REMOVE;
}

void elibereaza(gpointer date) {
    auto* a = static_cast<Asteptare*>(date);
    webkit_script_message_reply_unref(a->reply);
    g_object_unref(a->js);
    delete a;
}

// Any thread: an answer from a worker is handed to the main loop; on the main thread it is
// sent at once, inside the request.
Raspuns raspuns_catre(WebKitScriptMessageReply* reply, JSCValue* mesaj) {
    auto* a = new Asteptare{webkit_script_message_reply_ref(reply),
                            JSC_CONTEXT(g_object_ref(jsc_value_get_context(mesaj))),
                            {}};
    auto loc = std::make_shared<std::atomic<Asteptare*>>(a);
    return [loc](Rezultat rezultat) {
        Asteptare* a = loc->exchange(nullptr);
        if (!a) return;
        a->text = text_raspuns(rezultat);
        pe_firul_buclei(raspunde_acum, a, elibereaza);
    };
}

gboolean mesaj_primit(WebKitUserContentManager*, JSCValue* mesaj, WebKitScriptMessageReply* reply,
                      gpointer date) {
    const auto* punte = static_cast<const Punte*>(date);
    Raspuns raspuns = raspuns_catre(reply, mesaj);
    std::string text;
    if (jsc_value_is_string(mesaj)) {
        char* t = jsc_value_to_string(mesaj);
        text = t;
        g_free(t);
    }
    const char* uri = webkit_web_view_get_uri(punte->view);
    auto apel = admite_mesaj(text, {.token = punte->token,
                                    .uri_pagina = uri ? uri : "",
                                    .origine_locala = ORIGINE_LOCALA,
                                    .fereastra = punte->fereastra});
    if (!apel) {
        raspuns(std::unexpected(apel.error()));
    } else {
        punte->dispecer->trimite(*apel, std::move(raspuns));
    }
    return TRUE;
}

}  // namespace

void pe_firul_buclei(GSourceFunc functie, gpointer date, GDestroyNotify elibereaza) {
    // Not g_main_context_invoke: once the loop has ended nobody owns the main context, and it
    // would then run the answer on the worker, inside a WebKit that is being torn down.
    if (g_main_context_is_owner(g_main_context_default())) {
        functie(date);
        elibereaza(date);
        return;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, functie, date, elibereaza);
}

std::string script_punte_cu_token(std::string_view token) {
    std::string script(script_punte());
    constexpr std::string_view loc = "__MERUVA_TOKEN__";
    script.replace(script.find(loc), loc.size(), json::serialize(json::string(token)));
    return script;
}

void leaga_punte(WebKitUserContentManager* continut, Punte* punte) {
    WebKitUserScript* script = webkit_user_script_new(
        script_punte_cu_token(punte->token).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(continut, script);
    webkit_user_script_unref(script);
    g_signal_connect(continut, "script-message-with-reply-received::meruva",
                     G_CALLBACK(mesaj_primit), punte);
    webkit_user_content_manager_register_script_message_handler_with_reply(continut, "meruva",
                                                                           nullptr);
}

}  // namespace meruva
