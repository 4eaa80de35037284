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
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "native_test_support.hpp"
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

    // Sorted; temporary files included.
    std::vector<std::string> nume_in_folder() const {
        std::vector<std::string> nume;
        for (const auto& e : fs::directory_iterator(dir_)) nume.push_back(e.path().filename());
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

TEST_F(ScrieFisier, UnFisierExistentIsiPierdeContinutulVechi) {
    const fs::path p = dir_ / "bon.txt";
    ASSERT_TRUE(scrie(dir_.string(), "bon.txt", std::string(10000, 'a')).has_value());
    struct stat inainte {};
    ASSERT_EQ(::stat(p.c_str(), &inainte), 0);
    ::chmod(p.c_str(), 0640);
    auto r = scrie(dir_.string(), "bon.txt", "scurt\n");
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(citeste(p), "scurt\n");
    struct stat dupa {};
    ASSERT_EQ(::stat(p.c_str(), &dupa), 0);
    EXPECT_EQ(dupa.st_mode & 0777, 0640u);
    EXPECT_EQ(nume_in_folder(), std::vector<std::string>{"bon.txt"});
}

// A write that fails half-way leaves the name as it was and no temporary file behind.
TEST_F(ScrieFisier, OScriereEsuataNuLasaNimicPeJumatate) {
    ASSERT_TRUE(scrie(dir_.string(), "bon.txt", "vechi\n").has_value());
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

// The folder only ever holds whole receipts: the temporary file lives in a hidden subfolder,
// what a killed writer left there goes at the next write, and the subfolder goes once empty.
TEST_F(ScrieFisier, TemporarulNuStaInFolderSiRamasiteleDispar) {
    const fs::path sub = dir_ / ".meruva-tmp";
    fs::create_directory(sub);
    // A process that has ended, and one that is alive (the one that started these tests).
    const pid_t mort = ::fork();
    ASSERT_GE(mort, 0);
    if (mort == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const std::string ramas = std::to_string(mort) + "-0.tmp";
    const std::string viu = std::to_string(::getppid()) + "-7.tmp";
    for (const auto& n : {ramas, viu, std::string("altceva.txt")}) {
        std::ofstream(sub / n) << "[BON]\ncomanda=1\n[SFARSIT]\n";
    }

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
    std::vector<std::string> in_sub;
    for (const auto& e : fs::directory_iterator(sub)) in_sub.push_back(e.path().filename());
    std::sort(in_sub.begin(), in_sub.end());
    EXPECT_EQ(in_sub, (std::vector<std::string>{viu, "altceva.txt"}));

    // Once nothing of another writer is left, no subfolder stays behind either.
    fs::remove(sub / viu);
    fs::remove(sub / "altceva.txt");
    ASSERT_TRUE(scrie(dir_.string(), "bon_2_2.txt", "doi\n").has_value());
    EXPECT_EQ(nume_in_folder(), (std::vector<std::string>{"bon_1_1.txt", "bon_2_2.txt"}));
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
    const Caz cazuri[] = {
        {dir_.string() + "/", dir_ / "unu.txt"},
        {(dir_ / "d\\").string(), dir_ / "d\\" / "unu.txt"},
        {(dir_ / "legatura").string(), dir_ / "unu.txt"},
    };
    for (const auto& c : cazuri) {
        fs::remove(c.fisier);
        auto r = scrie(c.folder, "unu.txt", c.folder);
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
