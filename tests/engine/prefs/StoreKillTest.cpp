// The process of a phone game is killed at any moment. A child process runs the game's kind of
// writes against one store file (gold earned, a character bought with it, the level reached, flushed
// as the game flushes them) and reports every value once its flush returned; the parent kills it
// with SIGKILL at a random point, from before the file is open to the middle of a commit, and
// reopens the same file each time. The file always opens whole, nothing is set aside, gold never
// goes back past the last flush, and what one transaction wrote is seen together.
//
// PARKOUR_STORE_KILL_RUNS sets the number of kills (scripts/fuzz runs many more).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/DamagedStores.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int KillRuns() {
    const char* text = std::getenv("PARKOUR_STORE_KILL_RUNS");
    int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : 300;
}

// What the child keeps in the store after writing gold value `gold`; a character is bought with
// every tenth coin, and the level follows the gold.
std::string Owned(int gold) {
    return gold / 10 % 2 ? "True" : "False";
}
int Level(int gold) {
    return 2 + gold % 10;
}

[[noreturn]] void Writer(const std::string& path, int reportFd) {
    Log::SetConsole(false);
    PreferenceStore store(path);
    double now = 0;
    for (int gold = store.GetInt("Gold", 0) + 1;; ++gold) {
        store.SetInt("Gold", gold);
        store.SetString("Boxer", Owned(gold));
        store.SetInt("LevelProgression", Level(gold));
        if (gold % 3 == 0) {
            store.Save();  // the pause and quit path
        } else {
            now += PreferenceStore::kFlushSeconds;  // the frame-end path, 2 s after the change
            store.Tick(now);
        }
        if (write(reportFd, &gold, sizeof gold) != sizeof gold) _exit(1);
    }
}

// Kills `runs` writers of the store at `path`, reopening it after each; `flushed` is the gold the
// file holds at the start and, on return, at the end. Lines of `allowedError` are what a reopen
// may log (a store recovered at its first opening); no other error may appear.
void KillAndReopen(const std::string& path, int runs, int& flushed, std::string_view allowedError = {}) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 3'000);
    int killedInsideRun = 0;
    const int start = flushed;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(fmt::format("kill {}", run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(path, fds[1]);
        }
        close(fds[1]);
        // One kill in ten lands anywhere from the fork on (opening, creating the table); the others
        // wait for a few reported flushes first, so that they fall among the writes however slow
        // the machine is, then land at a random point of the next ones.
        int gold = 0, reported = 0, last = 0;
        if (run % 10 != 0) {
            pollfd pfd{fds[0], POLLIN, 0};
            for (int wanted = 1 + static_cast<int>(random() % 4);
                 reported < wanted && poll(&pfd, 1, 10'000) == 1 &&
                 read(fds[0], &gold, sizeof gold) == sizeof gold;) {
                last = gold;
                ++reported;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
        while (read(fds[0], &gold, sizeof gold) == sizeof gold) {
            last = gold;
            ++reported;
        }
        close(fds[0]);
        if (reported > 0) ++killedInsideRun;
        flushed = std::max(flushed, last);

        LogCapture log;
        {
            PreferenceStore reopened(path);
            ASSERT_TRUE(reopened.persistent());
            const int stored = reopened.GetInt("Gold", 0);
            // A flush that had begun when the kill came may have landed: one past the report at most.
            ASSERT_GE(stored, flushed);
            ASSERT_LE(stored, flushed + 1);
            flushed = stored;
            if (stored > start) {
                ASSERT_EQ(reopened.GetString("Boxer"), Owned(stored))
                    << "half a transaction at gold " << stored;
                ASSERT_EQ(reopened.GetInt("LevelProgression"), Level(stored));
            }
        }
        for (const std::string& line : log.Texts())
            ASSERT_TRUE(!allowedError.empty() && line.find(allowedError) != std::string::npos) << line;
    }
    // The kills must have landed across the writes, not only before the first one.
    EXPECT_GT(killedInsideRun, runs / 2);
    EXPECT_GT(flushed, start + runs);
}

TEST(StoreKill, KilledWritersNeverDamageTheFileOrLoseAFlushedValue) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no fork to kill a writer in";
#endif
    std::string pattern = (fs::temp_directory_path() / "prefs-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "prefs.sqlite").string();
    int flushed = 0;  // the highest gold value whose flush returned, over every run
    KillAndReopen(path, KillRuns(), flushed);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    fs::remove_all(dir);
}

// The same over a store whose rows are out of key order: the first opening (killed or not)
// recovers it, and from then on no kill loses gold. What is set aside is only the damaged file
// itself, which a fresh store has replaced.
TEST(StoreKill, KilledWritersOverAStoreOutOfKeyOrderNeverLoseGold) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no fork to kill a writer in";
#endif
    std::string pattern = (fs::temp_directory_path() / "prefs-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "prefs.sqlite").string();
    prefs_test::WriteOutOfKeyOrder(path);
    int flushed = 500;
    KillAndReopen(path, std::max(30, KillRuns() / 3), flushed, "out of key order");
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm"))
            continue;
        ++aside;
        // The store as it came (read by a scan, as a lookup by key may miss in it).
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key || '' = 'Gold'", -1, &st, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << name;
        EXPECT_EQ(sqlite3_column_int(st, 0), 500) << name;
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    EXPECT_GE(aside, 1);
    EXPECT_EQ(fs::exists(path + ".recovered"), false);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
