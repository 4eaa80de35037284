/*
 * Checks the application builder. It creates nothing until construieste, then creates each plugin
 * once for the built context's first window. It routes plugin and native commands through the
 * dispatcher, and closes plugins in the order they were registered.
 */
#include "host/application.hpp"

#include <gtest/gtest.h>

namespace meruva {
namespace {

// Answers every command with its own name and the command, and logs its closing to the shared
// journal so the test can check the order.
class PluginNumit : public Plugin {
  public:
    PluginNumit(std::string nume, std::vector<std::string>& jurnal)
        : nume_(std::move(nume)), jurnal_(jurnal) {}
    void invoca(std::string_view cmd, const json::object&, Raspuns r) override {
        r(json::value(nume_ + " " + std::string(cmd)));
    }
    void inchide() override { jurnal_.push_back("inchide " + nume_); }

  private:
    std::string nume_;
    std::vector<std::string>& jurnal_;
};

// The answer must come before dispecer().trimite returns; a call left unanswered by then reads as
// the error "no answer".
Rezultat trimite(const Aplicatie& a, std::string cmd) {
    std::optional<Rezultat> r;
    a.dispecer().trimite({cmd, {}, "main", true}, [&](Rezultat x) { r = std::move(x); });
    return r.value_or(std::unexpected(std::string("no answer")));
}

TEST(Aplicatie, ConstructorulNuCreeazaNimicPanaLaConstruire) {
    std::vector<std::string> jurnal;
    ConstructorAplicatie c;
    auto fabrica = [&jurnal](std::string nume) {
        return [&jurnal, nume](const Context& context) {
            jurnal.push_back("creeaza " + nume + " pentru " + context.ferestre.at(0).eticheta);
            return std::make_shared<PluginNumit>(nume, jurnal);
        };
    };
    c.plugin("opener", fabrica("opener"), "script opener");
    c.plugin("sql", fabrica("sql"));
    c.handler([](const Apel& apel, const Raspuns& r) {
        if (apel.comanda != "tipareste_raw") return false;
        r(json::value("nativ"));
        return true;
    });
    EXPECT_TRUE(jurnal.empty());

    auto context = construieste_context(TabelaActive{});
    ASSERT_TRUE(context);
    auto aplicatie = std::move(c).construieste(std::move(*context));
    EXPECT_EQ(jurnal,
              (std::vector<std::string>{"creeaza opener pentru main", "creeaza sql pentru main"}));
    EXPECT_EQ(aplicatie->scripturi(), std::vector<std::string>{"script opener"});

    EXPECT_EQ(trimite(*aplicatie, "plugin:sql|select").value(), json::value("sql select"));
    EXPECT_EQ(trimite(*aplicatie, "plugin:opener|open_url").value(),
              json::value("opener open_url"));
    EXPECT_EQ(trimite(*aplicatie, "tipareste_raw").value(), json::value("nativ"));
    // The opener plugin would answer any command, so this refusal shows the ACL is checked before
    // the call is routed.
    EXPECT_EQ(trimite(*aplicatie, "plugin:opener|open_path").error(),
              "Command plugin:opener|open_path not allowed by ACL");

    jurnal.clear();
    aplicatie->inchide();
    EXPECT_EQ(jurnal, (std::vector<std::string>{"inchide opener", "inchide sql"}));
}

}  // namespace
}  // namespace meruva
