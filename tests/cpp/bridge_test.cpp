/*
 * Tests the bridge that admits messages from the web view. A call is accepted only with this
 * launch's token, and it is marked local only when its URI lies under the embedded origin.
 * Malformed messages get one fixed refusal. Also checks that a non-local page is refused every
 * command, that answers serialize as ok or err objects, and that launch tokens differ.
 */
#include "host/bridge.hpp"

#include <gtest/gtest.h>

#include <set>

#include "host/config.hpp"
#include "host/dispatcher.hpp"

namespace meruva {
namespace {

constexpr std::string_view TOKEN = "0123456789abcdef0123456789abcdef";
constexpr std::string_view LOCAL = "meruva://localhost";

// Every message here comes from the main window of a launch whose token is TOKEN; only the page
// URI changes from case to case.
ExpeditorMesaj din(std::string_view uri) {
    return {.token = TOKEN, .uri_pagina = uri, .origine_locala = LOCAL, .fereastra = "main"};
}

// Builds a call to the sql plugin; an empty token leaves the field out altogether.
std::string mesaj(std::string_view token, std::string_view cmd = "plugin:sql|select") {
    json::object m{{"cmd", cmd}, {"args", json::object{{"db", "sqlite:meruva-pos.db"}}}};
    if (!token.empty()) m["token"] = token;
    return json::serialize(m);
}

TEST(Punte, MesajulCuTokenulLansariiDevineApelulFerestrei) {
    auto apel = admite_mesaj(mesaj(TOKEN), din("meruva://localhost/index.html"));
    ASSERT_TRUE(apel) << apel.error();
    EXPECT_EQ(apel->comanda, "plugin:sql|select");
    EXPECT_EQ(apel->fereastra, "main");
    EXPECT_TRUE(apel->pagina_locala);
    EXPECT_EQ(json::serialize(apel->args), R"({"db":"sqlite:meruva-pos.db"})");
}

TEST(Punte, FaraTokenulLansariiApelulEsteRefuzat) {
    // What a frame or a page the bridge was not given to can send.
    const std::string refuzat = "call refused: it does not come from the application's window";
    // Covers a missing token, a wrong one, one a character too long, one a character too short,
    // and one of the wrong JSON type. All get the same refusal, so the text never shows which
    // check failed.
    for (const std::string& text :
         {mesaj(""), mesaj("00000000000000000000000000000000"), mesaj(std::string(TOKEN) + "0"),
          mesaj(TOKEN.substr(1)), std::string(R"({"cmd":"tipareste_raw","token":5})")}) {
        auto apel = admite_mesaj(text, din("meruva://localhost/index.html"));
        ASSERT_FALSE(apel) << text;
        EXPECT_EQ(apel.error(), refuzat) << text;
    }
}

TEST(Punte, DoarPaginaIncorporataEstePaginaLocala) {
    struct Caz {
        std::string_view uri;
        bool locala;
    } cazuri[] = {
        {"meruva://localhost/index.html", true},
        {"meruva://localhost/", true},
        {"meruva://localhost/assets/x.js?v=1", true},
        {"meruva://localhost", false},
        {"meruva://localhost.evil/index.html", false},
        {"meruva://localhostx/index.html", false},
        {"meruva://elsewhere/index.html", false},
        {"http://localhost/index.html", false},
        {"https://example.com/meruva://localhost/", false},
        {"about:blank", false},
        {"", false},
    };
    // Local means the local origin followed by a path. The bare origin, a longer host name,
    // another scheme, or the origin appearing later in the URI do not count. Non-local pages are
    // still admitted; only the flag differs.
    for (const Caz& c : cazuri) {
        auto apel = admite_mesaj(mesaj(TOKEN), din(c.uri));
        ASSERT_TRUE(apel) << c.uri;
        EXPECT_EQ(apel->pagina_locala, c.locala) << c.uri;
    }
}

TEST(Punte, OPaginaDeAltaOriginePrimesteRefuzLaFiecareComanda) {
    auto context = construieste_context(TabelaActive{});
    ASSERT_TRUE(context);
    int ajunse = 0;
    // Counts every call that reaches the native handler; ajunse stays 0 because, for a non-local
    // page, the ACL refuses each command before any handler runs, even the commands a local page
    // may call.
    Dispecer dispecer(*context, {}, [&](const Apel&, const Raspuns& r) {
        ++ajunse;
        r(json::value(nullptr));
        return true;
    });
    std::vector<std::string_view> comenzi(comenzi_admise().begin(), comenzi_admise().end());
    comenzi.push_back("tipareste_raw");
    comenzi.push_back("scrie_fisier");
    for (std::string_view cmd : comenzi) {
        auto apel = admite_mesaj(mesaj(TOKEN, cmd), din("meruva://elsewhere/index.html"));
        ASSERT_TRUE(apel);
        std::optional<Rezultat> r;
        dispecer.trimite(*apel, [&](Rezultat x) { r = std::move(x); });
        ASSERT_TRUE(r && !*r) << cmd;
        EXPECT_EQ(r->error(), "Command " + std::string(cmd) + " not allowed by ACL");
    }
    EXPECT_EQ(ajunse, 0);
}

TEST(Punte, MesajeleStricateSuntRefuzate) {
    for (std::string_view text : {"", "nu e json", "[]", R"("text")", R"({"token":"x"})",
                                  R"({"cmd":5})", R"({"cmd":null,"args":{}})"}) {
        auto apel = admite_mesaj(text, din("meruva://localhost/index.html"));
        ASSERT_FALSE(apel) << text;
        EXPECT_EQ(apel.error(), "malformed call") << text;
    }
    // Arguments that are not an object read as none, as over the test host.
    auto apel = admite_mesaj(R"({"cmd":"x","args":[1],"token":")" + std::string(TOKEN) + R"("})",
                             din("meruva://localhost/"));
    ASSERT_TRUE(apel);
    EXPECT_TRUE(apel->args.empty());
}

// The large integer comes back unrounded and the keys keep their order, so the answer is
// serialized from the JSON value as given.
TEST(Punte, RaspunsulPastreazaValoareaSauTextul) {
    EXPECT_EQ(text_raspuns(json::parse(R"({"b":1,"a":9007199254740993})")),
              R"({"ok":{"b":1,"a":9007199254740993}})");
    EXPECT_EQ(text_raspuns(json::value(nullptr)), R"({"ok":null})");
    EXPECT_EQ(text_raspuns(std::unexpected(std::string("eșec \"citat\""))),
              R"({"err":"eșec \"citat\""})");
}

TEST(Punte, TokenulEsteNouLaFiecareLansare) {
    std::set<std::string> vazute;
    for (int i = 0; i < 100; ++i) {
        std::string t = token_nou();
        EXPECT_EQ(t.size(), 32u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        vazute.insert(t);
    }
    EXPECT_EQ(vazute.size(), 100u);
}

}  // namespace
}  // namespace meruva
