// The bench of the receipt writer's tests: a temporary receipt folder and data folder, scrie_fisier
// called as the page calls it, what a stopped writer leaves, a writer of another instance stopped
// half-way, and what the connector would see appear in a folder.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "native_test_support.hpp"
#include "platform/files.hpp"
#include "receipt_fates.hpp"

namespace meruva::test {

namespace fs = std::filesystem;

// The connector takes a file the moment it appears; a name placed twice is two fiscal receipts.
inline bool e_refuz_final(const std::string& text) {
    return text.starts_with("Folderul nu există: ") ||
           text.starts_with("Nume de fișier invalid.") ||
           text.starts_with("Nu pot scrie fișierul: ");
}

class ScrieFisier : public testing::Test {
  protected:
    void SetUp() override {
        std::string sablon = (fs::temp_directory_path() / "meruva-fisier-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sablon.data()), nullptr);
        radacina_ = sablon;
        dir_ = radacina_ / "bonuri";
        fs::create_directory(dir_);
        // Created by the first write, as the database's is by the first load.
        date_ = radacina_ / "date";
    }
    void TearDown() override { fs::remove_all(radacina_); }

    FolderBaza folder_date() const {
        return [d = date_]() -> std::expected<fs::path, std::string> { return d; };
    }

    // `iesit`: the staff's answer for a name whose fate could not be known.
    Rezultat scrie(const std::string& folder, const std::string& nume, const std::string& text,
                   std::optional<bool> iesit = std::nullopt) {
        json::object args{{"folder", folder}, {"nume", nume}, {"continut", text}};
        if (iesit) args["bon_iesit"] = *iesit;
        auto r = apeleaza("scrie_fisier", std::move(args), folder_date());
        EXPECT_TRUE(r.preluat);
        EXPECT_EQ(r.raspunsuri, 1);
        return r.rezultat;
    }

    // The same write from a process of its own: another instance of the program on the same
    // data folder. Its answer comes back as its exit code: 0 success, 1 `refuz`, 2 anything else.
    int scrie_din_alt_proces(const std::string& folder, const std::string& nume,
                             const std::string& text, const std::string& refuz) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            auto r = scrie_fisier(folder, nume, text, folder_date());
            ::_exit(r ? 0 : r.error() == refuz ? 1 : 2);
        }
        int stare = 0;
        if (pid < 0 || ::waitpid(pid, &stare, 0) != pid || !WIFEXITED(stare)) return -1;
        return WEXITSTATUS(stare);
    }

    static std::string citeste(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    // The file holds `continut`, or, with none, is not there.
    static testing::AssertionResult tine(const fs::path& p,
                                         const std::optional<std::string>& continut) {
        if (!continut) {
            if (fs::exists(p)) return testing::AssertionFailure() << p << " is there";
            return testing::AssertionSuccess();
        }
        if (!fs::exists(p)) return testing::AssertionFailure() << p << " is missing";
        const std::string gasit = citeste(p);
        if (gasit != *continut) return testing::AssertionFailure() << p << " holds " << gasit;
        return testing::AssertionSuccess();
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

    // Every file and folder under the test's root, the data folder's store included, as if
    // written `zile` days from now (back for a negative number): a clock that jumps.
    void muta_timpul(int zile) const {
        const timespec t{::time(nullptr) + zile * 24 * 3600L, 0};
        const timespec ambele[2] = {t, t};
        for (const auto& e : fs::recursive_directory_iterator(radacina_)) {
            ASSERT_EQ(::utimensat(AT_FDCWD, e.path().c_str(), ambele, AT_SYMLINK_NOFOLLOW), 0)
                << e.path();
        }
    }

    // What a writer stopped between its mark and its rename leaves: the file it prepared for
    // `nume` in `folder` and its mark "about to be placed"; the lock goes with it.
    void oprit_dupa_semn(const fs::path& folder, const std::string& nume,
                         const std::string& text) const {
        auto evidenta = EvidentaBonuri::deschide(folder_date(), termen());
        ASSERT_TRUE(evidenta.has_value()) << evidenta.error().eroare;
        ASSERT_TRUE(pregateste_fisier(folder.string(), nume, octeti(text)));
        auto m = evidenta->marcheaza_in_curs(nume, folder.string());
        ASSERT_TRUE(m.has_value()) << m.error();
        ASSERT_EQ(m->soarta, Soarta::InCurs);
    }

    // Far enough that a test waits for what it holds, never for the clock.
    static EvidentaBonuri::Termen termen() {
        return std::chrono::steady_clock::now() + std::chrono::minutes(1);
    }

    static std::span<const std::uint8_t> octeti(const std::string& t) {
        return {reinterpret_cast<const std::uint8_t*>(t.data()), t.size()};
    }

    fs::path radacina_, dir_, date_;
};

// The names that appear in a folder, each as often as it appeared (created or renamed in), as
// the system reports them: a connector that takes each file at once sees each of them.
class Aparitii {
  public:
    explicit Aparitii(const fs::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_.fd(), 0);
        EXPECT_GE(::inotify_add_watch(fd_.fd(), dir.c_str(), IN_MOVED_TO | IN_CREATE), 0);
    }
    // Every one reported since the last call.
    std::map<std::string, int> noi() {
        std::map<std::string, int> aparitii;
        alignas(inotify_event) char tampon[1 << 16];
        for (ssize_t n; (n = ::read(fd_.fd(), tampon, sizeof tampon)) > 0;) {
            for (char* p = tampon; p < tampon + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len && !(e->mask & IN_ISDIR)) ++aparitii[e->name];
                p += sizeof(inotify_event) + e->len;
            }
        }
        return aparitii;
    }

  private:
    Descriptor fd_;
};

// Work of another instance, in a process of its own, stopped half-way: `lucru` runs there and
// calls its argument once it holds what the test needs held; that call returns at continua().
// A test that fails before continua() lets it go after 60 s.
class InAltProces {
  public:
    explicit InAltProces(std::function<bool(const std::function<void()>& asteapta)> lucru) {
        int tinut[2], mai_departe[2];
        if (::pipe2(tinut, O_CLOEXEC) != 0 || ::pipe2(mai_departe, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(tinut[0]);
            ::close(mai_departe[1]);
            const bool bine = lucru([&] {
                char c = 1;
                if (::write(tinut[1], &c, 1) != 1) ::_exit(3);
                pollfd p{mai_departe[0], POLLIN, 0};
                (void)::poll(&p, 1, 60'000);
            });
            ::_exit(bine ? 0 : 2);
        }
        ::close(tinut[1]);
        ::close(mai_departe[0]);
        tinut_ = Descriptor(tinut[0]);
        mai_departe_ = Descriptor(mai_departe[1]);
    }
    ~InAltProces() { (void)continua(); }

    // True once the other process holds what it was to hold.
    bool tine() {
        char c = 0;
        return pid_ > 0 && ::read(tinut_.fd(), &c, 1) == 1;
    }
    // True while it still holds it.
    bool inca_tine() const {
        pollfd p{tinut_.fd(), POLLIN, 0};
        return pid_ > 0 && ::poll(&p, 1, 0) == 0;
    }
    // Lets it finish; true when it ended well.
    bool continua() {
        if (pid_ <= 0) return false;
        char c = 1;
        (void)!::write(mai_departe_.fd(), &c, 1);
        int stare = 0;
        const bool bine =
            ::waitpid(pid_, &stare, 0) == pid_ && WIFEXITED(stare) && WEXITSTATUS(stare) == 0;
        pid_ = -1;
        return bine;
    }

  private:
    pid_t pid_ = -1;
    Descriptor tinut_, mai_departe_;
};

}  // namespace meruva::test
