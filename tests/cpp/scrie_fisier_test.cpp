#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/system_error.hpp"
#include "scrie_fisier_banc.hpp"

namespace meruva {
namespace {

namespace fs = std::filesystem;
using test::apeleaza;
using test::e_refuz_final;
using test::ScrieFisier;

TEST_F(ScrieFisier, BonulEsteScrisOctetCuOctet) {
    // Diacritics as their UTF-8 bytes (ș is U+0219, ă is U+0103), line feeds kept single.
    const std::string text =
        "[BON]\ncomanda=57\nmasa=Terasă 2\nmod_plata=card\narticol=Papanași|2|2400|11\n"
        "total=4800\n[SFARSIT]\n";
    auto r = scrie(dir_.string(), "bon_1717171717171_42.txt", text);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(r->is_null());
    const std::string scris = citeste(dir_ / "bon_1717171717171_42.txt");
    EXPECT_EQ(scris, text);
    EXPECT_NE(scris.find("\xC8\x99"), std::string::npos);
    EXPECT_NE(scris.find("\xC4\x83"), std::string::npos);
    EXPECT_EQ(scris.find('\r'), std::string::npos);
    EXPECT_EQ(scris.substr(0, 3), "[BO") << "no byte-order mark";
}

// A file of that name that no write of ours placed (copied there by hand) is replaced.
TEST_F(ScrieFisier, UnFisierStrainIsiPierdeContinutulVechi) {
    const fs::path p = dir_ / "bon.txt";
    std::ofstream(p) << std::string(10000, 'a');
    ::chmod(p.c_str(), 0640);
    auto r = scrie(dir_.string(), "bon.txt", "scurt\n");
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(citeste(p), "scurt\n");
    struct stat dupa {};
    ASSERT_EQ(::stat(p.c_str(), &dupa), 0);
    EXPECT_EQ(dupa.st_mode & 0777, 0640u);
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon.txt"});
}

// Once placed, a name is never placed again, whatever became of its folder since; the mark is
// not in that folder, so nothing done to the folder and no clock brings the receipt back.
TEST_F(ScrieFisier, UnNumePusNuMaiEstePusADouaOara) {
    struct Caz {
        const char* ce;
        std::function<void(const fs::path&, const std::string&)> dupa_primul;
        std::optional<std::string> in_folder;  // after the second write; none: no file
    };
    const auto luat = [](const fs::path& f, const std::string& n) { fs::remove(f / n); };
    const Caz cazuri[] = {
        {"still in the folder", [](const fs::path&, const std::string&) {}, "primul\n"},
        {"taken by the connector", luat, std::nullopt},
        {"taken, and a file of the name put back",
         [&](const fs::path& f, const std::string& n) {
             luat(f, n);
             std::ofstream(f / n) << "altul\n";
         },
         "altul\n"},
        {"taken, the folder removed and made again",
         [&](const fs::path& f, const std::string& n) {
             luat(f, n);
             fs::remove_all(f);
             fs::create_directory(f);
         },
         std::nullopt},
        {"taken, its hidden subfolder removed",
         [&](const fs::path& f, const std::string& n) {
             luat(f, n);
             fs::remove_all(f / ".meruva-tmp");
         },
         std::nullopt},
        {"taken, every file 400 days older",
         [&](const fs::path& f, const std::string& n) {
             luat(f, n);
             muta_timpul(-400);
         },
         std::nullopt},
        {"taken, every file 400 days newer",
         [&](const fs::path& f, const std::string& n) {
             luat(f, n);
             muta_timpul(400);
         },
         std::nullopt},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const fs::path folder = radacina_ / ("bonuri-" + std::to_string(++i));
        fs::create_directory(folder);
        const std::string n = "bon_1717171717171_" + std::to_string(i) + ".txt";
        ASSERT_TRUE(scrie(folder, n, "primul\n").has_value()) << c.ce;
        c.dupa_primul(folder, n);
        auto r = scrie(folder, n, "al doilea\n");
        ASSERT_TRUE(r.has_value()) << c.ce << ": " << r.error();
        EXPECT_TRUE(tine(folder / n, c.in_folder)) << c.ce;
        EXPECT_FALSE(fs::exists(folder / ".meruva-tmp" / (n + ".pregatit"))) << c.ce;
    }
}

// A placed name answers as placed wherever it is written next, even with its folder gone for
// good: the order it belongs to can close.
TEST_F(ScrieFisier, UnNumePusRaspundePusCuFolderulDisparut) {
    ASSERT_TRUE(scrie(dir_, "bon_1_1.txt", "primul\n").has_value());
    fs::remove_all(dir_);
    auto r = scrie(dir_, "bon_1_1.txt", "al doilea\n");
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_FALSE(fs::exists(dir_));
    const fs::path alt = radacina_ / "alt";
    fs::create_directory(alt);
    ASSERT_TRUE(scrie(alt, "bon_1_1.txt", "al treilea\n").has_value());
    EXPECT_TRUE(fs::is_empty(alt));
}

// The previous version marked its names in the receipt folder's hidden subfolder: those marks
// still count. One stopped between its mark and its rename is finished with what it prepared;
// a prepared file without a mark was never placed. One marked with neither its prepared file nor
// its receipt left went in or was removed before it could: only the register can tell.
TEST_F(ScrieFisier, SemneleVersiuniiAnterioareConteaza) {
    const fs::path sub = dir_ / ".meruva-tmp";
    fs::create_directory(sub);
    struct Caz {
        const char* ce;
        std::optional<std::string> pregatit, semn, in_folder_inainte;
        std::optional<std::string> in_folder;
        bool intrebat = false;
    };
    const Caz cazuri[] = {
        {"marked, not taken yet", std::nullopt, "", "pus\n", "pus\n"},
        {"marked, taken", std::nullopt, "", std::nullopt, std::nullopt, true},
        {"stopped between mark and rename", "inceput\n", "", std::nullopt, "inceput\n"},
        {"stopped before its mark", "pe jum", std::nullopt, std::nullopt, "al doilea\n"},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
        if (c.pregatit) std::ofstream(sub / (n + ".pregatit")) << *c.pregatit;
        if (c.semn) std::ofstream(sub / (n + ".pus")) << *c.semn;
        if (c.in_folder_inainte) std::ofstream(dir_ / n) << *c.in_folder_inainte;
        auto r = scrie(dir_, n, "al doilea\n");
        if (c.intrebat) {
            ASSERT_FALSE(r.has_value()) << c.ce;
            EXPECT_EQ(r.error(), TEXT_BON_NESTIUT) << c.ce;
        } else {
            ASSERT_TRUE(r.has_value()) << c.ce << ": " << r.error();
        }
        EXPECT_TRUE(tine(dir_ / n, c.in_folder)) << c.ce;
        EXPECT_FALSE(fs::exists(sub / (n + ".pregatit"))) << c.ce;
        // Now the database knows it: the old mark is no longer needed.
        fs::remove_all(sub);
        fs::remove(dir_ / n);
        r = scrie(dir_, n, "al treilea\n");
        if (c.intrebat) {
            EXPECT_EQ(r, Rezultat(std::unexpected(std::string(TEXT_BON_NESTIUT)))) << c.ce;
        } else {
            ASSERT_TRUE(r.has_value()) << c.ce;
        }
        EXPECT_FALSE(fs::exists(dir_ / n)) << c.ce;
        fs::create_directory(sub);
    }
}

// A writer killed between its mark "about to be placed" and its rename leaves that mark and its
// prepared file; one killed after the rename leaves the mark alone, and its receipt in the
// folder until the connector takes it. The next write finishes the first with what was
// prepared, in the folder it was being placed in, and writes nothing for the second. (Once the
// receipt is gone too, only the register can tell: see the record's tests.)
TEST_F(ScrieFisier, OScriereOpritaInainteDeRedenumireSeTerminaCuCePregatise) {
    const fs::path inainte = radacina_ / "folderul-de-atunci";
    fs::create_directory(inainte);
    struct Caz {
        const char* ce;
        bool pregatit;  // the prepared file is still there
        fs::path folder_atunci;
    };
    const Caz cazuri[] = {
        {"killed before the rename", true, dir_},
        {"killed before the rename, the setting changed since", true, inainte},
        {"killed after the rename, the receipt not taken yet", false, dir_},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
        oprit_dupa_semn(c.folder_atunci, n, "pregatit\n");
        if (!c.pregatit) {
            ASSERT_EQ(muta_pregatit(c.folder_atunci.string(), n).mutare, Mutare::Mutat);
        }
        auto r = scrie(dir_, n, "nou\n");
        ASSERT_TRUE(r.has_value()) << c.ce << ": " << r.error();
        EXPECT_TRUE(tine(c.folder_atunci / n, "pregatit\n")) << c.ce;
        if (c.folder_atunci != dir_) {
            EXPECT_FALSE(fs::exists(dir_ / n)) << c.ce;
        }
        EXPECT_FALSE(fs::exists(c.folder_atunci / ".meruva-tmp" / (n + ".pregatit"))) << c.ce;
        // Placed now: taken, it does not come back.
        fs::remove(c.folder_atunci / n);
        ASSERT_TRUE(scrie(dir_, n, "nou\n").has_value()) << c.ce;
        EXPECT_FALSE(fs::exists(c.folder_atunci / n)) << c.ce;
        EXPECT_FALSE(fs::exists(dir_ / n)) << c.ce;
    }
}

// A write that fails with nothing placed is final: the name is never placed, in this process or
// another, in this folder or another, even once the folder is mended; every later write answers
// the first refusal.
TEST_F(ScrieFisier, UnNumeRefuzatNuEsteNiciodataPus) {
    struct Caz {
        const char* ce;
        fs::path folder;
        std::function<void()> strica, repara;
        std::string refuz;
    };
    const fs::path lipsa = radacina_ / "lipsa";
    const fs::path blocat = radacina_ / "blocat";
    const Caz cazuri[] = {
        {"the folder missing", lipsa, [] {}, [&] { fs::create_directory(lipsa); },
         "Folderul nu există: " + lipsa.string()},
        // Root passes every permission check: a file where the hidden subfolder goes is a folder
        // that cannot be written.
        {"the folder not writable", blocat,
         [&] {
             fs::create_directory(blocat);
             std::ofstream(blocat / ".meruva-tmp") << "x";
         },
         [&] { fs::remove(blocat / ".meruva-tmp"); },
         "Nu pot scrie fișierul: " + text_eroare_sistem(ENOTDIR)},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
        c.strica();
        auto r = scrie(c.folder, n, "primul\n");
        ASSERT_FALSE(r.has_value()) << c.ce;
        EXPECT_EQ(r.error(), c.refuz) << c.ce;
        c.repara();
        EXPECT_EQ(scrie_din_alt_proces(c.folder, n, "al doilea\n", c.refuz), 1) << c.ce;
        r = scrie(c.folder, n, "al treilea\n");
        ASSERT_FALSE(r.has_value()) << c.ce;
        EXPECT_EQ(r.error(), c.refuz) << c.ce;
        // Nor in a folder that always worked.
        EXPECT_EQ(scrie(dir_, n, "al patrulea\n").error(), c.refuz) << c.ce;
        EXPECT_EQ(nume_in(c.folder, ".meruva-tmp"), std::vector<std::string>{}) << c.ce;
        EXPECT_FALSE(fs::exists(c.folder / ".meruva-tmp" / (n + ".pregatit"))) << c.ce;
    }
    EXPECT_TRUE(gol());
}

// When the database cannot take a mark, the fate is unknown: nothing is placed, the answer
// is no final refusal, and a later write, once the data folder is mended, places the name.
TEST_F(ScrieFisier, FaraEvidentaSoartaEsteNecunoscuta) {
    struct Caz {
        const char* ce;
        std::function<void()> strica;
    };
    const Caz cazuri[] = {
        {"the data folder a file", [&] { std::ofstream(date_) << "x"; }},
        {"the database a folder", [&] { fs::create_directories(date_ / "meruva-pos.db"); }},
        {"the database not a database",
         [&] {
             fs::create_directories(date_);
             std::ofstream(date_ / "meruva-pos.db") << std::string(8192, 'x');
         }},
        // Until its marks are carried over, a name marked there might be placed again.
        {"an earlier version's record unreadable",
         [&] {
             fs::create_directories(date_);
             std::ofstream(date_ / std::string(FISIER_EVIDENTA_VECHE)) << std::string(8192, 'x');
         }},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
        fs::remove_all(date_);
        c.strica();
        auto r = scrie(dir_, n, "primul\n");
        ASSERT_FALSE(r.has_value()) << c.ce;
        EXPECT_TRUE(r.error().starts_with(TEXT_SOARTA_NECUNOSCUTA)) << c.ce << ": " << r.error();
        EXPECT_FALSE(e_refuz_final(r.error())) << c.ce;
        EXPECT_FALSE(fs::exists(dir_ / n)) << c.ce;
        fs::remove_all(date_);
        ASSERT_TRUE(scrie(dir_, n, "al doilea\n").has_value()) << c.ce;
        EXPECT_EQ(citeste(dir_ / n), "al doilea\n") << c.ce;
    }
}

// Two instances on one data folder placing the same names at once take turns: each name appears
// in the folder once, whatever is removed beside the database meanwhile (a lock file, the record
// of an earlier version).
TEST_F(ScrieFisier, DouaProceseNuPunAcelasiNumeDeDouaOri) {
    for (const bool curatat : {false, true}) {
        const fs::path folder = radacina_ / (curatat ? "curatat" : "neatins");
        fs::create_directory(folder);
        test::Aparitii aparitii(folder);
        constexpr int BONURI = 40;
        std::vector<pid_t> copii;
        for (int p = 0; p < 2; ++p) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int esuate = 0;
                for (int i = 0; i < BONURI; ++i) {
                    const auto text = "[BON]\ncomanda=" + std::to_string(i) + "\n[SFARSIT]\n";
                    const auto nume = "bon_" + std::to_string(curatat) + "_" + std::to_string(i);
                    if (!scrie_fisier(folder.string(), nume + ".txt", text, folder_date())) {
                        ++esuate;
                    }
                }
                ::_exit(esuate);
            }
            copii.push_back(pid);
        }
        // Started once the writers are: a process forked while another thread runs could
        // inherit a lock that thread held.
        std::atomic<bool> gata = false;
        std::thread curatator([&] {
            while (curatat && !gata) {
                std::error_code ec;
                for (const auto& e : fs::directory_iterator(date_, ec)) {
                    if (!e.path().filename().string().starts_with("meruva-pos.db")) {
                        fs::remove_all(e.path(), ec);
                    }
                }
            }
        });
        for (pid_t pid : copii) {
            int stare = 0;
            EXPECT_EQ(::waitpid(pid, &stare, 0), pid);
            EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << curatat;
        }
        gata = true;
        curatator.join();
        const auto vazute = aparitii.noi();
        ASSERT_EQ(vazute.size(), static_cast<std::size_t>(BONURI)) << curatat;
        for (const auto& [nume, de_cate_ori] : vazute) EXPECT_EQ(de_cate_ori, 1) << nume;
    }
}

// A write that fails half-way leaves the name as it was and no temporary file behind. With the
// data disk as full as the receipt folder's, the store cannot take the refusal either: the fate
// is unknown, and the names go in once they can.
TEST_F(ScrieFisier, OScriereEsuataNuLasaNimicPeJumatate) {
    std::ofstream(dir_ / "bon.txt") << "vechi\n";
    // The store exists already, as it does once the first receipt was written.
    ASSERT_TRUE(scrie(dir_.string(), "bon_0_0.txt", "primul\n").has_value());
    fs::remove(dir_ / "bon_0_0.txt");
    // Files of the process may grow to 1000 bytes: the 5000 fail with EFBIG part way, and so
    // does the store's journal.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit inainte{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &inainte), 0);
    rlimit mic = inainte;
    mic.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &mic), 0);
    auto r = scrie(dir_.string(), "bon.txt", std::string(5000, 'x'));
    auto nou = scrie(dir_.string(), "bon_1_2.txt", std::string(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &inainte);
    for (const auto& raspuns : {r, nou}) {
        ASSERT_FALSE(raspuns.has_value());
        EXPECT_TRUE(raspuns.error().starts_with(TEXT_SOARTA_NECUNOSCUTA)) << raspuns.error();
    }
    EXPECT_EQ(citeste(dir_ / "bon.txt"), "vechi\n");
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon.txt"});
    EXPECT_EQ(nume_in(dir_ / ".meruva-tmp"), std::vector<std::string>{});
    ASSERT_TRUE(scrie(dir_.string(), "bon_1_2.txt", "nou\n").has_value());
    EXPECT_EQ(citeste(dir_ / "bon_1_2.txt"), "nou\n");
}

// The connector takes any bon_*.txt it sees: a folder watched while receipts are written must
// never show one that is not whole. The system reports each name as it appears (inotify), and a
// reader lists and reads the folder all along.
TEST_F(ScrieFisier, UnFolderUrmaritNuVedeNiciodataUnBonPeJumatate) {
    test::Descriptor inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(inotify.fd(), 0);
    ASSERT_GE(::inotify_add_watch(inotify.fd(), dir_.c_str(),
                                  IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
              0);
    const auto text = [](int i) {
        return "[BON]\ncomanda=" + std::to_string(i) + "\n" + std::string(1 << 20, 'a' + i % 26) +
               "\n[SFARSIT]\n";
    };
    const auto bon = [](int i) { return "bon_1717171717171_" + std::to_string(i) + ".txt"; };
    constexpr int BONURI = 12;

    std::atomic<bool> gata = false;
    std::atomic<int> citite = 0;
    std::vector<std::string> partiale;
    std::thread cititor([&] {
        // A last pass once the writes are done, so that every receipt is read at least once.
        bool ultima = false;
        while (!ultima) {
            ultima = gata;
            std::error_code ec;
            for (const auto& intrare : fs::directory_iterator(dir_, ec)) {
                const std::string nume = intrare.path().filename();
                if (!nume.starts_with("bon_")) continue;
                const int i = std::stoi(nume.substr(nume.rfind('_') + 1));
                const std::string continut = citeste(intrare.path());
                ++citite;
                if (continut != text(i)) partiale.push_back(nume);
            }
        }
    });
    for (int i = 0; i < BONURI; ++i) {
        auto r = scrie(dir_.string(), bon(i), text(i));
        ASSERT_TRUE(r.has_value()) << r.error();
        // Written again over itself: a receipt already there is never seen half-replaced.
        ASSERT_TRUE(scrie(dir_.string(), bon(i), text(i)).has_value());
    }
    gata = true;
    cititor.join();
    EXPECT_EQ(partiale, std::vector<std::string>{});
    EXPECT_GE(citite, BONURI);

    // What the system saw: each receipt's name came only by a rename, never by creating it or
    // writing into it.
    std::map<std::string, std::set<std::string>> evenimente;
    alignas(inotify_event) char tampon[1 << 16];
    for (ssize_t n; (n = ::read(inotify.fd(), tampon, sizeof tampon)) > 0;) {
        for (char* p = tampon; p < tampon + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const std::string nume = e->len ? e->name : "";
            if (nume.starts_with("bon_")) {
                if (e->mask & IN_CREATE) evenimente[nume].insert("creat");
                if (e->mask & IN_MODIFY) evenimente[nume].insert("scris");
                if (e->mask & IN_CLOSE_WRITE) evenimente[nume].insert("inchis");
                if (e->mask & IN_MOVED_TO) evenimente[nume].insert("redenumit");
            }
            p += sizeof(inotify_event) + e->len;
        }
    }
    ASSERT_EQ(evenimente.size(), static_cast<std::size_t>(BONURI));
    for (const auto& [nume, ce] : evenimente) {
        EXPECT_EQ(ce, std::set<std::string>{"redenumit"}) << nume;
    }
    std::vector<std::string> asteptate;
    for (int i = 0; i < BONURI; ++i) asteptate.push_back(bon(i));
    std::sort(asteptate.begin(), asteptate.end());
    EXPECT_EQ(nume_in_folder(), asteptate);
}

// The receipt folder only ever holds whole receipts: a file is prepared in its hidden
// subfolder, which keeps nothing once the receipt is in place. What says that a name was placed
// lives in the data folder, so nothing there is swept, by time or otherwise.
TEST_F(ScrieFisier, InFolderNuRamaneNimicAlScriitorului) {
    test::Descriptor inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(inotify.fd(), 0);
    ASSERT_GE(
        ::inotify_add_watch(inotify.fd(), dir_.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO),
        0);
    ASSERT_TRUE(scrie(dir_.string(), "bon_1_1.txt", "unu\n").has_value());

    std::vector<std::string> fisiere_in_folder;
    alignas(inotify_event) char tampon[1 << 16];
    for (ssize_t n; (n = ::read(inotify.fd(), tampon, sizeof tampon)) > 0;) {
        for (char* p = tampon; p < tampon + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len && !(e->mask & IN_ISDIR)) fisiere_in_folder.push_back(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    }
    EXPECT_EQ(fisiere_in_folder, std::vector<std::string>{"bon_1_1.txt"});
    EXPECT_EQ(nume_in(dir_ / ".meruva-tmp"), std::vector<std::string>{});
}

TEST_F(ScrieFisier, FolderulEsteVerificatPrimul) {
    // A name refused once answers that refusal ever after: each case has its own.
    const std::string lipsa = (dir_ / "lipsa").string();
    EXPECT_EQ(scrie(lipsa, "../x.txt", "x").error(), "Folderul nu există: " + lipsa);
    EXPECT_EQ(scrie("", "bon_1.txt", "x").error(), "Folderul nu există: ");
    // Quoted as sent, not trimmed; a file is no folder.
    EXPECT_EQ(scrie(dir_.string() + " ", "bon_2.txt", "x").error(),
              "Folderul nu există: " + dir_.string() + " ");
    std::ofstream(dir_ / "fisier") << "x";
    EXPECT_EQ(scrie((dir_ / "fisier").string(), "bon_3.txt", "x").error(),
              "Folderul nu există: " + (dir_ / "fisier").string());
    // A NUL would make the system examine a shorter path: the folder does not exist.
    const std::string cu_nul = dir_.string() + std::string("\0x", 2);
    EXPECT_EQ(scrie(cu_nul, "bon_4.txt", "x").error(), "Folderul nu există: " + cu_nul);
}

TEST_F(ScrieFisier, NumeRefuzate) {
    for (const char* nume :
         {"a..b.txt", "../x.txt", "sub/x.txt", "sub\\x.txt", "..", "bon.txt.."}) {
        EXPECT_FALSE(nume_fisier_valid(nume)) << nume;
        auto r = scrie(dir_.string(), nume, "x");
        ASSERT_FALSE(r.has_value()) << nume;
        EXPECT_EQ(r.error(), "Nume de fișier invalid.");
    }
    EXPECT_TRUE(gol());
    for (const char* nume : {"bon_1717171717171_42.txt", "", ".ascuns", "a.b.c", "C:x", " x "}) {
        EXPECT_TRUE(nume_fisier_valid(nume)) << nume;
    }
}

TEST_F(ScrieFisier, NumeleGolTintesteFolderulInsusi) {
    for (const std::string& folder : {dir_.string(), dir_.string() + "/"}) {
        auto r = scrie(folder, "", "x");
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error(), "Nu pot scrie fișierul: " + text_eroare_sistem(EISDIR));
    }
    fs::create_directory(dir_ / "sub");
    EXPECT_EQ(scrie(dir_.string(), "sub", "x").error(),
              "Nu pot scrie fișierul: " + text_eroare_sistem(EISDIR));
    // A NUL in the name would write a shorter name: refused by the system's rule instead.
    EXPECT_EQ(scrie(dir_.string(), std::string("a\0b", 3), "x").error(),
              "Nu pot scrie fișierul: " + text_eroare_sistem(EINVAL));
    EXPECT_FALSE(fs::exists(dir_ / "a"));
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"sub"});
}

TEST_F(ScrieFisier, UnireaCailor) {
    // One "/" between folder and name, none added after a trailing "/"; on Linux a trailing "\"
    // is part of the folder's name. A link to a folder counts as the folder.
    fs::create_directory(dir_ / "d\\");
    fs::create_directory_symlink(dir_, dir_ / "legatura");
    struct Caz {
        std::string folder;
        fs::path fisier;
    };
    // A name goes into one folder once: each case has its own.
    const Caz cazuri[] = {
        {dir_.string() + "/", dir_ / "unu.txt"},
        {(dir_ / "d\\").string(), dir_ / "d\\" / "doi.txt"},
        {(dir_ / "legatura").string(), dir_ / "trei.txt"},
    };
    for (const auto& c : cazuri) {
        auto r = scrie(c.folder, c.fisier.filename(), c.folder);
        ASSERT_TRUE(r.has_value()) << c.folder << ": " << r.error();
        EXPECT_EQ(citeste(c.fisier), c.folder);
    }
}

TEST_F(ScrieFisier, ArgumenteCititeInOrdineInainteDeOriceLucru) {
    const json::value folder = json::string(dir_.string());
    struct Caz {
        json::object args;
        std::string mesaj;
    };
    const Caz cazuri[] = {
        {{{"nume", "../x"}, {"continut", 1}},
         "invalid args `folder` for command `scrie_fisier`: command scrie_fisier missing "
         "required key folder"},
        {{{"folder", folder}, {"nume", 42}, {"continut", nullptr}},
         "invalid args `nume` for command `scrie_fisier`: invalid type: integer `42`, expected "
         "a string"},
        {{{"folder", folder}, {"nume", "bon.txt"}, {"continut", nullptr}},
         "invalid args `continut` for command `scrie_fisier`: invalid type: null, expected a "
         "string"},
        {{{"folder", folder}, {"nume", "bon.txt"}, {"continut", json::array{65}}},
         "invalid args `continut` for command `scrie_fisier`: invalid type: sequence, expected "
         "a string"},
        {{{"folder", "/nu/exista"}, {"nume", "bon.txt"}},
         "invalid args `continut` for command `scrie_fisier`: command scrie_fisier missing "
         "required key continut"},
    };
    for (const auto& c : cazuri) {
        auto r = apeleaza("scrie_fisier", c.args);
        ASSERT_TRUE(r.preluat);
        ASSERT_FALSE(r.rezultat.has_value()) << json::serialize(c.args);
        EXPECT_EQ(r.rezultat.error(), c.mesaj);
    }
    EXPECT_TRUE(gol());
}

}  // namespace
}  // namespace meruva
