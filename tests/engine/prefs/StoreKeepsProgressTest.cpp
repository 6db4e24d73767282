// A store on the disk that is damaged, foreign or cannot be written still gives the player's
// progress back: the values are read, nothing readable is set aside or overwritten, the log says
// why progress will not be saved, and the exit says what was not stored.
//
// Each case runs the store in a child process, so that the disk can be made full (a file-size
// limit of the current sizes) or the folder read-only (as the unprivileged user when the tests
// run as root, whom permissions do not stop).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/DamagedStores.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSavedGold = 500, kNewGold = 650;

std::string Verdict(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game's store as a previous session left it.
void SaveProgress(const std::string& path) {
    PreferenceStore store(path);
    store.SetInt("Gold", kSavedGold);
    store.SetInt("LevelProgression", 5);
    store.SetString("Boxer", "True");
    store.SetInt("PrivacyPolicy", 1, PrefNamespace::Shared);
    for (int i = 0; i < 40; ++i) store.SetInt(fmt::format("Stat{:02}", i), i);
}

enum class Limit { None, FullDisk, ReadOnlyFolder };

struct Outcome {
    int goldRead = -1;
    bool persistent = false;
    std::string exitLine;
    std::string log;
};

// Runs `play` in a child under the limit (applied after `beforeLimit`, which may open the store).
Outcome RunChild(const fs::path& dir, Limit limit, const std::function<Outcome()>& play) {
#ifdef __EMSCRIPTEN__
    // No fork in WebAssembly: the cases without a limit play in this process.
    (void)dir, (void)limit;
    return play();
#else
    if (limit == Limit::ReadOnlyFolder) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
    }
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (limit == Limit::ReadOnlyFolder && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        Outcome o = play();
        std::string text = fmt::format("{}\n{}\n{}\n{}", o.goldRead, o.persistent ? 1 : 0, o.exitLine, o.log);
        if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    fs::permissions(dir, fs::perms::owner_all);
    Outcome o;
    size_t a = text.find('\n'), b = text.find('\n', a + 1), c = text.find('\n', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return o;
    o.goldRead = std::stoi(text.substr(0, a));
    o.persistent = text.substr(a + 1, b - a - 1) == "1";
    o.exitLine = text.substr(b + 1, c - b - 1);
    o.log = text.substr(c + 1);
    return o;
#endif
}

void LimitFileSizes() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);  // no file may grow: a disk without a free block
}

void LiftFileSizeLimit() {
    rlimit any{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &any);
}

struct StoreCase {
    const char* name;
    std::function<void(const std::string& path)> make;  // after SaveProgress
    Limit limit;
    bool limitAfterOpen;    // the disk fills during the run, not before
    bool saved;             // the new gold reaches the file
    const char* logSays;    // a fragment of the one line that explains
    bool damagedKeptAside;  // a copy named .damaged- stays beside the store
    bool readable = true;   // this version finds the columns its values are in
};

TEST(StoreKeepsProgress, EveryReadableStoreGivesItsValuesBack) {
    const StoreCase cases[] = {
        {"rows out of key order",
         [](const std::string& p) { fs::remove(p), prefs_test::WriteOutOfKeyOrder(p); }, Limit::None, false,
         true, "out of key order", true},
        {"read-only folder", nullptr, Limit::ReadOnlyFolder, false, false, "cannot be written", false},
        {"full disk at start", nullptr, Limit::FullDisk, false, false, "cannot be written", false},
        {"full disk mid-run", nullptr, Limit::FullDisk, true, false, "saving", false},
        {"extra NOT NULL column",
         [](const std::string& p) {
             prefs_test::ExecOn(p, "ALTER TABLE prefs ADD COLUMN since INTEGER NOT NULL DEFAULT 0");
         },
         Limit::None, false, false, "newer version", false},
        {"renamed column",
         [](const std::string& p) { prefs_test::ExecOn(p, "ALTER TABLE prefs RENAME COLUMN type TO kind"); },
         Limit::None, false, false, "newer version", false, /*readable=*/false},
    };
    for (const StoreCase& c : cases) {
#ifdef __EMSCRIPTEN__
        // WebAssembly has no file-size limit nor a second user: only the damaged stores run there.
        if (c.limit != Limit::None || c.limitAfterOpen) continue;
#endif
        SCOPED_TRACE(c.name);
        std::string pattern = (fs::temp_directory_path() / "prefs-keep-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const fs::path dir = pattern;
        const std::string path = (dir / "prefs.sqlite").string();
        SaveProgress(path);
        if (c.make) c.make(path);
        const std::string before = ReadAll(path);

        Outcome o = RunChild(dir, c.limit, [&] {
            Log::SetConsole(false);
            Outcome out;
            LogCapture log;
            if (c.limit == Limit::FullDisk && !c.limitAfterOpen) LimitFileSizes();
            {
                PreferenceStore store(path);
                if (c.limit == Limit::FullDisk && c.limitAfterOpen) LimitFileSizes();
                out.goldRead = store.GetInt("Gold", -1);
                out.persistent = store.persistent();
                store.SetInt("Gold", kNewGold);
                store.Save();
                out.exitLine = store.SaveForExit();
            }
            for (const std::string& line : log.Texts()) out.log += line + " | ";
            return out;
        });
        const int gold = c.readable ? kSavedGold : -1;
        EXPECT_EQ(o.goldRead, gold) << o.log;
        EXPECT_NE(o.log.find(c.logSays), std::string::npos) << o.log;
        if (c.saved) {
            EXPECT_TRUE(o.exitLine.empty()) << o.exitLine;
        } else {
            EXPECT_NE(o.exitLine.find("progress since the last save was not stored"), std::string::npos)
                << o.exitLine;
        }

        // What the next start finds.
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(dir))
            aside = aside || entry.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(aside, c.damagedKeptAside);
        {
            LogCapture log;
            PreferenceStore next(path);
            EXPECT_EQ(next.GetInt("Gold", -1), c.saved ? kNewGold : gold);
            if (c.readable) {
                EXPECT_EQ(next.GetInt("LevelProgression", -1), 5);
                EXPECT_EQ(next.GetString("Boxer"), "True");
                EXPECT_EQ(next.GetInt("PrivacyPolicy", -1, PrefNamespace::Shared), 1);
                EXPECT_EQ(next.GetInt("Stat39", -1), 39);
            }
        }
        if (c.saved) {
            EXPECT_EQ(Verdict(path, "PRAGMA integrity_check"), "ok");
        }
        if (c.logSays == std::string_view("newer version")) {
            EXPECT_TRUE(ReadAll(path) == before) << "a newer version's store was written";
        }
        fs::remove_all(dir);
    }
}

TEST(StoreKeepsProgress, AStoreThatBecomesWritableAgainTakesTheSessionsProgress) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no file-size limit to fill the disk with";
#endif
    std::string pattern = (fs::temp_directory_path() / "prefs-keep-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "prefs.sqlite").string();
    SaveProgress(path);
    Outcome o = RunChild(dir, Limit::None, [&] {
        Log::SetConsole(false);
        Outcome out;
        LimitFileSizes();
        PreferenceStore store(path);
        out.goldRead = store.GetInt("Gold", -1);
        store.SetInt("Gold", kNewGold);
        store.Save();
        LiftFileSizeLimit();  // room on the disk again
        store.Save();
        out.persistent = store.persistent();
        out.exitLine = store.SaveForExit();
        return out;
    });
    EXPECT_EQ(o.goldRead, kSavedGold);
    EXPECT_TRUE(o.persistent);
    EXPECT_TRUE(o.exitLine.empty()) << o.exitLine;
    EXPECT_EQ(PreferenceStore(path).GetInt("Gold", -1), kNewGold);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
