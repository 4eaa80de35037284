#include "native_commands.hpp"

#include "host/args.hpp"
#include "platform/files.hpp"
#include "platform/net.hpp"
#include "printer_address.hpp"
#include "receipt_fates.hpp"

namespace meruva {

namespace {

constexpr std::string_view TIPARESTE_RAW = "tipareste_raw";
constexpr std::string_view SCRIE_FISIER = "scrie_fisier";

std::unexpected<std::string> necunoscuta(const std::string& eroare) {
    return std::unexpected(std::string(TEXT_SOARTA_NECUNOSCUTA) + eroare);
}

// What a name's final fate answers: placed, or its refusal. A name still about to be placed when
// a mark of ours should have moved it is another writer's (it cannot be, under the lock): its
// outcome is that writer's to tell.
std::expected<void, std::string> raspuns_pentru(const SoartaBon& s) {
    switch (s.soarta) {
        case Soarta::Pus:
            return {};
        case Soarta::Refuzat:
            return std::unexpected(s.refuz);
        case Soarta::InCurs:
        case Soarta::Niciuna:
            break;
    }
    return std::unexpected(std::string(TEXT_BON_IN_LUCRU));
}

// After a final mark: a name that reached a final fate leaves no prepared file behind, and answers
// by its fate.
std::expected<void, std::string> dupa_marca(const std::expected<SoartaBon, std::string>& r,
                                            std::string_view folder, std::string_view nume) {
    if (!r) return necunoscuta(r.error());
    if (r->soarta != Soarta::InCurs) sterge_pregatit(folder, nume);
    return raspuns_pentru(*r);
}

// Nothing was placed: the name becomes one that never will be, with its final text, and a file
// prepared for it goes. Until that mark is made, a name marked as about to be placed keeps its
// prepared file, for the next write to rename. A name that reached a final fate first keeps it.
std::expected<void, std::string> refuza(EvidentaBonuri& evidenta, std::string_view folder,
                                        std::string_view nume, std::string text) {
    return dupa_marca(evidenta.marcheaza_refuzat(nume, text), folder, nume);
}

// The last step of a name marked as about to be placed in `folder`: its prepared file goes in.
// A file this call prepared that is gone when it is renamed was never renamed: it was removed,
// or its folder moved away, under the writer, so nothing was placed. One prepared by a writer
// that was stopped went in (after the rename) or was removed before it could: which one, only
// the register shows, unless the receipt is still in the folder; the staff are asked.
std::expected<void, std::string> muta_in_folder(EvidentaBonuri& evidenta, std::string_view folder,
                                                std::string_view nume, bool pregatit_acum) {
    auto mutat = muta_pregatit(folder, nume);
    switch (mutat.mutare) {
        case Mutare::Disparut:
            if (pregatit_acum) break;
            if (!este_fisier(folder, nume)) return std::unexpected(std::string(TEXT_BON_NESTIUT));
            [[fallthrough]];
        case Mutare::Mutat:
            // Placed, whatever the mark meets: unrecorded, the next write finds no prepared file
            // and asks, or finds the receipt still there.
            (void)evidenta.marcheaza_pus(nume);
            return {};
        case Mutare::Ramas:
            break;
        case Mutare::Nestiut:
            return necunoscuta(mutat.eroare);
    }
    return refuza(evidenta, folder, nume, "Nu pot scrie fișierul: " + mutat.eroare);
}

// The staff's answer for a name whose fate could not be known: it becomes the name's final fate,
// unless one was given first (by another screen), which then stands. Nothing is placed either
// way, and a prepared file left for the name goes.
std::expected<void, std::string> raspunde(EvidentaBonuri& evidenta, const SoartaBon& soarta,
                                          std::string_view folder, std::string_view nume,
                                          bool iesit) {
    if (soarta.soarta == Soarta::Pus || soarta.soarta == Soarta::Refuzat) {
        return raspuns_pentru(soarta);
    }
    const std::string_view unde = soarta.soarta == Soarta::InCurs ? soarta.folder : folder;
    if (!iesit) return refuza(evidenta, unde, nume, std::string(TEXT_BON_NEIESIT));
    return dupa_marca(evidenta.marcheaza_pus(nume), unde, nume);
}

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

Rezultat apel_scrie_fisier(const json::object& args, const FolderBaza& folder_date) {
    auto folder = arg_text(args, SCRIE_FISIER, "folder");
    if (!folder) return std::unexpected(folder.error());
    auto nume = arg_text(args, SCRIE_FISIER, "nume");
    if (!nume) return std::unexpected(nume.error());
    auto continut = arg_text(args, SCRIE_FISIER, "continut");
    if (!continut) return std::unexpected(continut.error());
    auto iesit = arg_bool_optional(args, SCRIE_FISIER, "bon_iesit");
    if (!iesit) return std::unexpected(iesit.error());
    return ca_rezultat(scrie_fisier(*folder, *nume, *continut, folder_date, *iesit));
}

}  // namespace

bool trateaza_apel(const Apel& apel, const Raspuns& raspuns, const FolderBaza& folder_date) {
    if (apel.comanda == TIPARESTE_RAW) {
        raspuns(apel_tipareste_raw(apel.args));
        return true;
    }
    if (apel.comanda == SCRIE_FISIER) {
        raspuns(apel_scrie_fisier(apel.args, folder_date));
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
                                              std::string_view continut,
                                              const FolderBaza& folder_date,
                                              std::optional<bool> bon_iesit) {
    // The fate comes first, before the folder is looked at: a name placed once, in whatever
    // folder, is never placed again, whatever became of that folder since.
    auto evidenta =
        EvidentaBonuri::deschide(folder_date, std::chrono::steady_clock::now() + ASTEPTARE_BON);
    if (!evidenta) {
        if (evidenta.error().ocupata) return std::unexpected(std::string(TEXT_BON_IN_LUCRU));
        return necunoscuta(evidenta.error().eroare);
    }
    auto soarta = evidenta->soarta(nume);
    if (!soarta) return necunoscuta(soarta.error());
    if (bon_iesit) return raspunde(*evidenta, *soarta, folder, nume, *bon_iesit);
    switch (soarta->soarta) {
        case Soarta::Pus:
        case Soarta::Refuzat:
            return raspuns_pentru(*soarta);
        case Soarta::InCurs:
            return muta_in_folder(*evidenta, soarta->folder, nume, false);
        case Soarta::Niciuna:
            break;
    }
    // An earlier version marked its names in the receipt folder: one marked there went in, or
    // was about to with the file it had prepared, which goes in now as it was; with neither that
    // file nor the receipt left, the staff are asked, as for a mark of ours.
    if (nume_fisier_valid(nume) && are_semn_vechi(folder, nume)) {
        auto m = evidenta->marcheaza_in_curs(nume, folder);
        if (!m) return necunoscuta(m.error());
        if (m->soarta != Soarta::InCurs) return raspuns_pentru(*m);
        return muta_in_folder(*evidenta, folder, nume, false);
    }

    if (!este_folder(folder)) {
        return refuza(*evidenta, folder, nume, "Folderul nu există: " + std::string(folder));
    }
    if (!nume_fisier_valid(nume)) return std::unexpected(std::string("Nume de fișier invalid."));
    auto pregatit = pregateste_fisier(
        folder, nume, {reinterpret_cast<const std::uint8_t*>(continut.data()), continut.size()});
    if (!pregatit) {
        return refuza(*evidenta, folder, nume, "Nu pot scrie fișierul: " + pregatit.error());
    }
    auto m = evidenta->marcheaza_in_curs(nume, folder);
    if (!m || m->soarta != Soarta::InCurs) {
        // Not marked, so never renamed: a later write prepares it again.
        sterge_pregatit(folder, nume);
        if (!m) return necunoscuta(m.error());
        return raspuns_pentru(*m);
    }
    return muta_in_folder(*evidenta, folder, nume, true);
}

bool nume_fisier_valid(std::string_view nume) {
    return nume.find('/') == std::string_view::npos && nume.find('\\') == std::string_view::npos &&
           nume.find("..") == std::string_view::npos;
}

}  // namespace meruva
