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

#include "native_test_support.hpp"
#include "platform/files.hpp"
#include "platform/system_error.hpp"

namespace meruva {
namespace {

namespace fs = std::filesystem;
using test::apeleaza;

class ScrieFisier : public testing::Test {
  protected:
    void SetUp() override {
        std::string sablon = (fs::temp_directory_path() / "meruva-fisier-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sablon.data()), nullptr);
        dir_ = sablon;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Rezultat scrie(const std::string& folder, const std::string& nume, const std::string& text) {
        auto r = apeleaza("scrie_fisier", {{"folder", folder}, {"nume", nume}, {"continut", text}});
        EXPECT_TRUE(r.preluat);
        EXPECT_EQ(r.raspunsuri, 1);
        return r.rezultat;
    }

    static std::string citeste(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    bool gol() const { return fs::is_empty(dir_); }

    // Sorted; everything but the writer's own hidden subfolder.
    std::vector<std::string> nume_in_folder() const { return nume_in(dir_, ".meruva-tmp"); }

    static std::vector<std::string> nume_in(const fs::path& dir, const std::string& fara = "") {
        std::vector<std::string> nume;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename() != fara) nume.push_back(e.path().filename());
        }
        std::sort(nume.begin(), nume.end());
        return nume;
    }

    fs::path dir_;
};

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

// The connector takes a receipt the moment it appears: once placed, a name is never placed
// again, whatever the folder holds now; a writer stopped between its mark and its rename is
// finished with what it prepared; one stopped before its mark placed nothing.
TEST_F(ScrieFisier, UnNumePusNuMaiEstePusADouaOara) {
    const fs::path sub = dir_ / ".meruva-tmp";
    struct Caz {
        const char* ce;
        std::function<void(const std::string&)> inainte;
        std::optional<std::string> in_folder;
    };
    const auto luat = [&](const std::string& n) {
        ASSERT_TRUE(scrie(dir_.string(), n, "primul\n").has_value());
        fs::remove(dir_ / n);
    };
    const Caz cazuri[] = {
        {"still in the folder",
         [&](const std::string& n) {
             ASSERT_TRUE(scrie(dir_.string(), n, "primul\n").has_value());
         },
         "primul\n"},
        {"taken by the connector", luat, std::nullopt},
        {"taken, and a file of the name put back",
         [&](const std::string& n) {
             luat(n);
             std::ofstream(dir_ / n) << "altul\n";
         },
         "altul\n"},
        {"stopped between mark and rename",
         [&](const std::string& n) {
             fs::create_directory(sub);
             std::ofstream(sub / (n + ".pregatit")) << "inceput\n";
             std::ofstream(sub / (n + ".pus"));
         },
         "inceput\n"},
        {"stopped before its mark",
         [&](const std::string& n) {
             fs::create_directory(sub);
             std::ofstream(sub / (n + ".pregatit")) << "pe jum";
         },
         "al doilea\n"},
    };
    int i = 0;
    for (const auto& c : cazuri) {
        const std::string n = "bon_1717171717171_" + std::to_string(++i) + ".txt";
        c.inainte(n);
        auto r = scrie(dir_.string(), n, "al doilea\n");
        ASSERT_TRUE(r.has_value()) << c.ce << ": " << r.error();
        if (c.in_folder) {
            EXPECT_EQ(citeste(dir_ / n), *c.in_folder) << c.ce;
        } else {
            EXPECT_FALSE(fs::exists(dir_ / n)) << c.ce;
        }
        EXPECT_FALSE(fs::exists(sub / (n + ".pregatit"))) << c.ce;
        EXPECT_TRUE(fs::exists(sub / (n + ".pus"))) << c.ce;
    }
}

// Two processes placing the same names at once: each name appears in the folder once.
TEST_F(ScrieFisier, DouaProceseNuPunAcelasiNumeDeDouaOri) {
    test::Descriptor inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(inotify.fd(), 0);
    ASSERT_GE(::inotify_add_watch(inotify.fd(), dir_.c_str(), IN_MOVED_TO | IN_CREATE), 0);
    constexpr int BONURI = 40;
    std::vector<pid_t> copii;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int esuate = 0;
            for (int i = 0; i < BONURI; ++i) {
                const auto text = "[BON]\ncomanda=" + std::to_string(i) + "\n[SFARSIT]\n";
                const std::span<const std::uint8_t> octeti(
                    reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
                if (!pune_fisier_o_data(dir_.string(), "bon_1_" + std::to_string(i) + ".txt",
                                        octeti)) {
                    ++esuate;
                }
            }
            ::_exit(esuate);
        }
        copii.push_back(pid);
    }
    for (pid_t pid : copii) {
        int stare = 0;
        ASSERT_EQ(::waitpid(pid, &stare, 0), pid);
        EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0);
    }
    std::map<std::string, int> aparitii;
    alignas(inotify_event) char tampon[1 << 16];
    for (ssize_t n; (n = ::read(inotify.fd(), tampon, sizeof tampon)) > 0;) {
        for (char* p = tampon; p < tampon + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len && !(e->mask & IN_ISDIR)) ++aparitii[e->name];
            p += sizeof(inotify_event) + e->len;
        }
    }
    ASSERT_EQ(aparitii.size(), static_cast<std::size_t>(BONURI));
    for (const auto& [nume, de_cate_ori] : aparitii) EXPECT_EQ(de_cate_ori, 1) << nume;
}

// A write that fails half-way leaves the name as it was and no temporary file behind.
TEST_F(ScrieFisier, OScriereEsuataNuLasaNimicPeJumatate) {
    std::ofstream(dir_ / "bon.txt") << "vechi\n";
    // Files of the process may grow to 1000 bytes: the 5000 fail with EFBIG part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit inainte{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &inainte), 0);
    rlimit mic = inainte;
    mic.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &mic), 0);
    auto r = scrie(dir_.string(), "bon.txt", std::string(5000, 'x'));
    auto nou = scrie(dir_.string(), "bon_1_2.txt", std::string(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &inainte);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "Nu pot scrie fișierul: " + text_eroare_sistem(EFBIG));
    EXPECT_FALSE(nou.has_value());
    EXPECT_EQ(citeste(dir_ / "bon.txt"), "vechi\n");
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon.txt"});
    // Nothing was placed, so nothing is marked: the same names go in once they can.
    EXPECT_EQ(nume_in(dir_ / ".meruva-tmp", "curatare"), std::vector<std::string>{});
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

// The folder only ever holds whole receipts: what is prepared lives in a hidden subfolder. Once a
// day a write sweeps from it what is old: the files of a killed writer, marks older than a month
// (a name is never charged again that late) and prepared files that old that no mark names.
TEST_F(ScrieFisier, TemporarulNuStaInFolderSiRamasiteleVechiDispar) {
    const fs::path sub = dir_ / ".meruva-tmp";
    fs::create_directory(sub);
    // A process that has ended, and one that is alive (the one that started these tests).
    const pid_t mort = ::fork();
    ASSERT_GE(mort, 0);
    if (mort == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const std::string ramas = std::to_string(mort) + "-0.tmp";
    const std::string viu = std::to_string(::getppid()) + "-7.tmp";
    const auto varsta = [&](const std::string& n, std::chrono::hours h) {
        const timespec t[2] = {{::time(nullptr) - h.count() * 3600, 0},
                               {::time(nullptr) - h.count() * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (sub / n).c_str(), t, 0), 0) << n;
    };
    for (const auto& n : {ramas, viu, std::string("altceva.txt"), std::string("vechi.pus"),
                          std::string("nou.pus"), std::string("vechi.pregatit"),
                          std::string("pastrat.pregatit"), std::string("pastrat.pus")}) {
        std::ofstream(sub / n) << "[BON]\ncomanda=1\n[SFARSIT]\n";
    }
    const auto luna = std::chrono::hours(31 * 24);
    for (const char* n : {"vechi.pus", "vechi.pregatit", "pastrat.pregatit"}) varsta(n, luna);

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
    std::vector<std::string> asteptate{viu,       "altceva.txt",      "bon_1_1.txt.pus", "curatare",
                                       "nou.pus", "pastrat.pregatit", "pastrat.pus"};
    std::sort(asteptate.begin(), asteptate.end());
    EXPECT_EQ(nume_in(sub), asteptate);

    // Not again the same day: an old mark made since stays until the next sweep.
    std::ofstream(sub / "vechi.pus");
    varsta("vechi.pus", luna);
    ASSERT_TRUE(scrie(dir_.string(), "bon_2_2.txt", "doi\n").has_value());
    EXPECT_TRUE(fs::exists(sub / "vechi.pus"));
    varsta("curatare", std::chrono::hours(25));
    ASSERT_TRUE(scrie(dir_.string(), "bon_3_3.txt", "trei\n").has_value());
    EXPECT_FALSE(fs::exists(sub / "vechi.pus"));
    EXPECT_EQ(nume_in_folder(),
              (std::vector<std::string>{"bon_1_1.txt", "bon_2_2.txt", "bon_3_3.txt"}));
}

TEST_F(ScrieFisier, FolderulEsteVerificatPrimul) {
    const std::string lipsa = (dir_ / "lipsa").string();
    EXPECT_EQ(scrie(lipsa, "../x.txt", "x").error(), "Folderul nu există: " + lipsa);
    EXPECT_EQ(scrie("", "bon.txt", "x").error(), "Folderul nu există: ");
    // Quoted as sent, not trimmed; a file is no folder.
    EXPECT_EQ(scrie(dir_.string() + " ", "bon.txt", "x").error(),
              "Folderul nu există: " + dir_.string() + " ");
    std::ofstream(dir_ / "fisier") << "x";
    EXPECT_EQ(scrie((dir_ / "fisier").string(), "bon.txt", "x").error(),
              "Folderul nu există: " + (dir_ / "fisier").string());
    // A NUL would make the system examine a shorter path: the folder does not exist.
    const std::string cu_nul = dir_.string() + std::string("\0x", 2);
    EXPECT_EQ(scrie(cu_nul, "bon.txt", "x").error(), "Folderul nu există: " + cu_nul);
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
