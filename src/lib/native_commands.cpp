#include "native_commands.hpp"

#include "host/args.hpp"
#include "platform/files.hpp"
#include "platform/net.hpp"
#include "printer_address.hpp"

namespace meruva {

namespace {

constexpr std::string_view TIPARESTE_RAW = "tipareste_raw";
constexpr std::string_view SCRIE_FISIER = "scrie_fisier";

Rezultat ca_rezultat(const std::expected<void, std::string>& r) {
    if (!r) return std::unexpected(r.error());
    return json::value(nullptr);
}

// Every argument is read, in order, before any work starts.
Rezultat apel_tipareste_raw(const json::object& args) {
    auto adresa = arg_text(args, TIPARESTE_RAW, "adresa");
    if (!adresa) return std::unexpected(adresa.error());
    auto date = arg_octeti(args, TIPARESTE_RAW, "date");
    if (!date) return std::unexpected(date.error());
    return ca_rezultat(tipareste_raw(*adresa, *date));
}

Rezultat apel_scrie_fisier(const json::object& args) {
    auto folder = arg_text(args, SCRIE_FISIER, "folder");
    if (!folder) return std::unexpected(folder.error());
    auto nume = arg_text(args, SCRIE_FISIER, "nume");
    if (!nume) return std::unexpected(nume.error());
    auto continut = arg_text(args, SCRIE_FISIER, "continut");
    if (!continut) return std::unexpected(continut.error());
    return ca_rezultat(scrie_fisier(*folder, *nume, *continut));
}

}  // namespace

bool trateaza_apel(const Apel& apel, const Raspuns& raspuns) {
    if (apel.comanda == TIPARESTE_RAW) {
        raspuns(apel_tipareste_raw(apel.args));
        return true;
    }
    if (apel.comanda == SCRIE_FISIER) {
        raspuns(apel_scrie_fisier(apel.args));
        return true;
    }
    return false;
}

std::expected<void, std::string> tipareste_raw(std::string_view adresa,
                                               std::span<const std::uint8_t> date) {
    auto tinta = parseaza_adresa_imprimanta(adresa);
    if (!tinta) {
        return std::unexpected("Adresă invalidă: " + std::string(adresa) +
                               ". Format așteptat: IP:port, ex. 192.168.1.50:9100");
    }
    // The socket closes when this function returns, on every path, before the page is answered.
    auto socket = SocketTcp::conecteaza(*tinta, TIMEOUT_IMPRIMANTA);
    if (!socket) {
        return std::unexpected("Nu mă pot conecta la imprimanta " + std::string(adresa) + ": " +
                               socket.error());
    }
    if (auto r = socket->seteaza_timeout_trimitere(TIMEOUT_IMPRIMANTA); !r) return r;
    if (auto r = socket->trimite_tot(date); !r) {
        return std::unexpected("Eroare la trimiterea către imprimantă: " + r.error());
    }
    return {};
}

std::expected<void, std::string> scrie_fisier(std::string_view folder, std::string_view nume,
                                              std::string_view continut) {
    if (!este_folder(folder)) return std::unexpected("Folderul nu există: " + std::string(folder));
    if (!nume_fisier_valid(nume)) return std::unexpected(std::string("Nume de fișier invalid."));
    auto scris = pune_fisier_o_data(
        folder, nume, {reinterpret_cast<const std::uint8_t*>(continut.data()), continut.size()});
    if (!scris) return std::unexpected("Nu pot scrie fișierul: " + scris.error());
    return {};
}

bool nume_fisier_valid(std::string_view nume) {
    return nume.find('/') == std::string_view::npos && nume.find('\\') == std::string_view::npos &&
           nume.find("..") == std::string_view::npos;
}

}  // namespace meruva
