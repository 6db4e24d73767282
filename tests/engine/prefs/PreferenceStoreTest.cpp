/*
 * Runs the preference store against real SQLite files in a temporary folder and checks what a
 * second store reads back. Most tests follow one path: a store is filled in an inner scope, its
 * destructor saves at the closing brace, and a new store on the same path must return the same
 * values. Others get at the file from outside, by killing a writer process, overwriting pages or
 * inserting rows with plain SQL, and then look at the values, the log and the files left in the
 * folder. Set and ExpectStored carry one value of three possible types through the store, so a
 * table of mixed values can drive a test.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <thread>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DamagedStores.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Stored = std::variant<int, float, std::string>;

// Gives each test a folder of its own, so that listing it shows what the store left beside its
// database.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the folder's
        // real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Lists the databases the store has set aside. SQLite's -wal and -shm companions are left out,
    // so that one damaged database counts as one entry.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().starts_with("prefs.db.damaged-") &&
                !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm"))
                found.push_back(e.path());
        return found;
    }

    fs::path dir_;
    std::string path_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns "ok" for a whole file, otherwise the first problem SQLite reports or its error message.
// The open flags leave out SQLITE_OPEN_CREATE: a missing file then gives "cannot open" instead of
// a new empty database that would pass. Write access lets SQLite recover from a journal that a
// killed writer left behind.
std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
            verdict = sqlite3_step(st) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : sqlite3_errmsg(db);
        } else {
            verdict = sqlite3_errmsg(db);
        }
        // The verdict is already copied into a string here, because the column text dies with the
        // statement. Finalizing has to come before the close, which refuses while a statement is
        // open.
        sqlite3_finalize(st);
    }
    // Also reached when the open failed, since SQLite usually hands back a handle even then;
    // closing a null one does nothing.
    sqlite3_close(db);
    return verdict;
}

// Calls the setter that matches the type the variant holds, which decides the type the value is
// stored under.
void Set(PreferenceStore& store, const std::string& key, const Stored& value, PrefNamespace ns) {
    if (auto* i = std::get_if<int>(&value))
        store.SetInt(key, *i, ns);
    else if (auto* f = std::get_if<float>(&value))
        store.SetFloat(key, *f, ns);
    else
        store.SetString(key, std::get<std::string>(value), ns);
}

// The float's bits (std::bit_cast is missing from the browser build's libc++).
uint32_t BitsOf(float f) {
    uint32_t bits = 0;
    // Copying the bytes is the defined way to see a float's representation; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Floats compare by bits, so that NaN and -0 count as kept only when kept exactly.
void ExpectStored(const PreferenceStore& store, const std::string& key, const Stored& value,
                  PrefNamespace ns) {
    SCOPED_TRACE(key);
    // A failed ASSERT leaves this helper, not the test that called it, so the remaining values are
    // still checked.
    ASSERT_TRUE(store.HasKey(key, ns));
    // The default handed to each getter differs from the expected value, so a getter that falls
    // back to it fails the check. For an int, ~i differs from i whatever i is: 1250 is read with
    // the default -1251.
    if (auto* i = std::get_if<int>(&value))
        EXPECT_EQ(store.GetInt(key, ~*i, ns), *i);
    else if (auto* f = std::get_if<float>(&value))
        EXPECT_EQ(BitsOf(store.GetFloat(key, 12345.f, ns)), BitsOf(*f));
    else
        EXPECT_EQ(store.GetString(key, "<default>", ns), std::get<std::string>(value));
}

TEST_F(PreferenceStoreTest, ValuesSurviveARestartInANewFolder) {
    // Neither "a" nor "b" exists yet, so the store has to create both folders.
    const std::string nested = (dir_ / "a" / "b" / "prefs.db").string();
    // The strings with a nul inside are built with an explicit length; from the literal alone,
    // "a\0b" would end after the "a".
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"Gold", 1250},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"tenth", 0.1f},
        {"negative zero", -0.f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"utf8", std::string("Läufer \xE2\x9C\x93")},
        {"embedded nul", std::string("a\0b", 3)},
        {std::string("key\0nul", 7), 3},
        {"", std::string("empty key")},
    };
    {
        PreferenceStore store(nested);
        ASSERT_TRUE(store.persistent());
        for (const auto& [key, value] : cases) Set(store, key, value, PrefNamespace::Player);
    }  // the destructor saves, as the engine's does at quit
    PreferenceStore reopened(nested);
    for (const auto& [key, value] : cases) ExpectStored(reopened, key, value, PrefNamespace::Player);
    EXPECT_FALSE(reopened.HasKey("never set"));
    EXPECT_EQ(reopened.GetInt("never set", 42), 42);
}

TEST_F(PreferenceStoreTest, AKeyReadWithAnotherTypeGivesTheDefault) {
    {
        PreferenceStore store(path_);
        store.SetInt("int", 7);
        store.SetFloat("float", 7.f);
        store.SetString("string", "7");
        // The same key is set under two types before any save; the later one has to win in the
        // file.
        store.SetInt("retyped", 1);
        store.SetString("retyped", "now a string");
    }
    PreferenceStore store(path_);
    // No conversion takes place between types: "float" holds 7.f, yet GetInt gives -1, and the
    // string "7" is not parsed into a number.
    for (const char* key : {"int", "float", "string"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.GetInt(key, -1), key == std::string_view("int") ? 7 : -1);
        EXPECT_EQ(store.GetFloat(key, -1.f), key == std::string_view("float") ? 7.f : -1.f);
        EXPECT_EQ(store.GetString(key, "dflt"), key == std::string_view("string") ? "7" : "dflt");
    }
    EXPECT_EQ(store.GetInt("retyped", -1), -1);
    EXPECT_EQ(store.GetString("retyped"), "now a string");
}

// Repeats the zero-padded number 2000 times, so 7 gives "00000007|" over and over, 18,000 bytes in
// all. That spans several database pages, and a half-written payload would not match.
std::string Payload(int32_t i) {
    std::string text;
    for (int n = 0; n < 2000; ++n) text += fmt::format("{:08}|", i);
    return text;
}

// A child writes a counter and a large payload in a loop and reports each value once it has been
// flushed; the parent kills it. The file must open whole, with the last reported value or the one
// after it, and the payload from the same transaction. The kills are spread over the phases of one
// write so that some land inside a commit.
TEST_F(PreferenceStoreTest, AWriterKilledMidWayLeavesAWholeFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no fork to kill a writer in";
#endif
    constexpr int kKills = 8;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        const std::string path = (dir_ / fmt::format("killed-{}.db", round)).string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child keeps just the write end, and opens its store after the fork, because an
            // SQLite connection must not be carried across one.
            close(fds[0]);
            PreferenceStore store(path);
            double now = 0;
            // Ends the child by itself if the parent stops at a failed assertion and never kills
            // it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int32_t i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
                store.SetInt("counter", i);
                store.SetString("payload", Payload(i));
                // Tick is told the time, so moving it on by a whole flush interval makes a write
                // due in each pass without real waiting.
                now += PreferenceStore::kFlushSeconds;
                store.Tick(now);
                // Four bytes go into a pipe in one piece, so the parent cannot read half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) break;
            }
            // Leaves without running destructors or the test framework's exit code in the child.
            // The parent recognises this ending by the missing SIGKILL.
            _exit(0);
        }
        // As long as the parent held its own copy of the write end, the reads after the kill would
        // never reach end of file.
        close(fds[1]);
        int32_t last = 0, value = 0;
        pollfd pfd{fds[0], POLLIN, 0};
        auto first = std::chrono::steady_clock::now();
        // Stops after 40 reports, or when none arrives for ten seconds, so a stuck writer fails
        // the test instead of hanging it.
        while (last < 40 && poll(&pfd, 1, 10'000) == 1 &&
               read(fds[0], &value, sizeof value) == sizeof value) {
            // Timing starts at the first report, which keeps the cost of creating the database out
            // of the average.
            if (value == 1) first = std::chrono::steady_clock::now();
            last = value;
        }
        // 40 reports span 39 intervals. The max avoids a division by zero when one report or none
        // came in.
        const auto period = (std::chrono::steady_clock::now() - first) / std::max(last - 1, 1);
        // Sleeps for an odd number of sixteenths of a write: 1/16 in round 0, 3/16 in round 1, up
        // to 15/16 in round 7.
        std::this_thread::sleep_for(period * (2 * round + 1) / (2 * kKills));
        kill(pid, SIGKILL);
        // Waiting comes before draining: with the child gone its write end is closed, so the loop
        // below ends, having raised last to the newest number reported during the sleep.
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
        ASSERT_GE(last, 40);

        // Checked before a store opens the file, since the store could set a damaged one aside and
        // start afresh.
        EXPECT_EQ(IntegrityCheck(path), "ok");
        LogCapture log;
        PreferenceStore reopened(path);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        const int32_t counter = reopened.GetInt("counter", -1);
        // One more than last is right too: the kill may fall after the commit but before the
        // number reaches the pipe.
        EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after " << last;
        EXPECT_EQ(reopened.GetString("payload"), Payload(counter));
    }
}

struct DamageCase {
    const char* name;
    // Makes the file at the path; returns its bytes.
    std::string (*make)(const std::string& path);
    // Whether the store is expected to set the file aside and log an error; when false, neither
    // may happen.
    bool damaged;
};

const DamageCase kDamageCases[] = {
    {"garbage bytes",
     [](const std::string& path) {
         // The fixed seed produces the same bytes in each run.
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteFile(path, bytes);
         return bytes;
     },
     true},
    {"damaged pages",
     [](const std::string& path) {
         {
             PreferenceStore store(path);
             for (int i = 0; i < 200; ++i) store.SetString(fmt::format("key{}", i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(path);
         // 200 values of 100 bytes are 20,000 bytes, well above the 12,288 asked for here, so
         // there are pages to damage beyond the first.
         EXPECT_GT(bytes.size(), 3 * 4096u);
         // The first page keeps its valid header, so unlike the garbage this file still looks like
         // a database when opened.
         std::fill(bytes.begin() + 4096, bytes.end(), '\x5a');  // every page after the schema page
         WriteFile(path, bytes);
         return bytes;
     },
     true},
    {"empty file",
     [](const std::string& path) {
         WriteFile(path, "");
         return std::string();
     },
     false},
};

TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        // The fixture makes the folder once per test, so files set aside by the previous case
        // would be counted again here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string original = c.make(path_);
        LogCapture log;
        {
            PreferenceStore store(path_);
            EXPECT_TRUE(store.persistent());
            // The "damaged pages" file did hold key0, so finding it would mean that old content
            // leaked into the new store.
            EXPECT_FALSE(store.HasKey("key0"));
            store.SetInt("after", 7);
        }
        const std::vector<fs::path> aside = AsideFiles();
        if (!c.damaged) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        } else {
            ASSERT_EQ(aside.size(), 1u);
            // Comparing inside EXPECT_TRUE keeps kilobytes of binary out of a failure message.
            EXPECT_TRUE(ReadFile(aside[0]) == original) << "the file set aside differs from the damaged one";
            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains(fmt::format("{} is damaged", path_)));
            EXPECT_TRUE(log.Contains(aside[0].string()));
        }
        PreferenceStore reopened(path_);
        EXPECT_EQ(reopened.GetInt("after"), 7);
        // Reopening the replacement must not set anything further aside.
        EXPECT_EQ(AsideFiles().size(), aside.size());
    }
}

TEST_F(PreferenceStoreTest, KeysAndValuesWithSqlInThemAreStoredAsTheyAre) {
    const std::vector<std::string> hostile = {
        "a'b\"; DROP TABLE x; --",
        "'); DELETE FROM prefs; --",
        "x' OR '1'='1",
        "?1 ?2 :name @p $v",
    };
    const PrefNamespace namespaces[] = {PrefNamespace::Player, PrefNamespace::Shared};
    {
        PreferenceStore store(path_);
        store.SetInt("neighbour", 1);
        for (PrefNamespace ns : namespaces)
            for (const std::string& text : hostile) {
                store.SetString(text, text, ns);
                // The suffix makes a second key; under the same key the int would replace the
                // string.
                store.SetInt(text + "#int", 5, ns);
            }
    }
    PreferenceStore reopened(path_);
    // Would be gone if the DELETE in one of the keys had run as SQL.
    EXPECT_EQ(reopened.GetInt("neighbour"), 1);
    for (PrefNamespace ns : namespaces)
        for (const std::string& text : hostile) {
            ExpectStored(reopened, text, text, ns);
            ExpectStored(reopened, text + "#int", 5, ns);
        }
}

TEST_F(PreferenceStoreTest, TheSharedNamespaceIsSeparate) {
    using enum PrefNamespace;
    {
        PreferenceStore store(path_);
        store.SetString("IABTCF_PurposeConsents", "1111", Shared);
        store.SetInt("IABTCF_gdprApplies", 1, Shared);
        store.SetInt("IABTCF_gdprApplies", 0, Player);
        EXPECT_FALSE(store.HasKey("IABTCF_PurposeConsents", Player));
        store.SetInt("Gold", 3, Player);
        // Comes before anything was saved, so it has to drop pending Player values too, while the
        // Shared value under the same key stays.
        store.DeleteAll(Player);
        store.SetInt("Gold", 4, Player);
    }
    PreferenceStore store(path_);
    EXPECT_EQ(store.GetString("IABTCF_PurposeConsents", "", Shared), "1111");
    EXPECT_EQ(store.GetInt("IABTCF_gdprApplies", -1, Shared), 1);
    EXPECT_FALSE(store.HasKey("IABTCF_gdprApplies", Player));
    EXPECT_FALSE(store.HasKey("Gold", Shared));
    EXPECT_EQ(store.GetInt("Gold", -1, Player), 4);
}

TEST_F(PreferenceStoreTest, DeletesPersist) {
    using enum PrefNamespace;
    {
        PreferenceStore store(path_);
        for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
        store.SetInt("s", 1, Shared);
    }
    {
        PreferenceStore store(path_);
        store.DeleteKey("a");
        store.DeleteKey("b");
        // The pending delete must not win over the newer value: "b" comes back as 2, whereas "a"
        // stays deleted.
        store.SetInt("b", 2);  // set again before the delete is written
        store.DeleteAll(Shared);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("s", Shared));
    }
    {
        PreferenceStore store(path_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_EQ(store.GetInt("c"), 1);
        EXPECT_FALSE(store.HasKey("s", Shared));
        // Removes "b" and "c", which are already in the file, but not "d", which is set
        // afterwards.
        store.DeleteAll(Player);
        store.SetInt("d", 4);
        store.Save();
        store.DeleteKey("d");
        store.SetInt("d", 5);  // delete and set between two saves
    }
    PreferenceStore store(path_);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("d"), 5);
}

// The engine ticks the store with real time: a change reaches the file after kFlushSeconds at the
// latest, and at once when the application pauses.
TEST_F(PreferenceStoreTest, TheEngineFlushesChangesInTimeAndOnPause) {
    // Opens a separate store on the file for each look, so it sees what was written, not what the
    // engine's store holds in memory; -1 means not there yet.
    auto onDisk = [&](const char* key) { return PreferenceStore(path_).GetInt(key, -1); };
    Engine e(EngineOptions{.prefsPath = path_});
    e.RunFrames(10);
    e.prefs().SetInt("Gold", 5);
    e.RunFrames(60);  // one second
    EXPECT_EQ(onDisk("Gold"), -1);
    // Makes 121 frames since the change, just over two seconds, by which time the flush must have
    // happened.
    e.RunFrames(61);
    EXPECT_EQ(onDisk("Gold"), 5);

    e.prefs().SetInt("Gold", 6);
    // A single frame follows, far too short for the timed flush, so the pause has to be what
    // writes the 6.
    e.QueueApplicationPause(true);
    e.Tick();
    EXPECT_EQ(onDisk("Gold"), 6);
}

TEST_F(PreferenceStoreTest, BadStoredRowsAreSkippedWithALogLine) {
    { PreferenceStore create(path_); }
    // The first row is valid. The next ones hold 2^40, too large for a 32-bit int; text in a float
    // row; 1e300, beyond a float's largest value of about 3.4e38; an unknown type number; and an
    // unknown namespace.
    prefs_test::ExecOn(path_,
                       "INSERT INTO prefs VALUES ('player', 'good', 0, 3);"
                       "INSERT INTO prefs VALUES ('player', 'too big', 0, 1099511627776);"
                       "INSERT INTO prefs VALUES ('player', 'float as text', 1, 'abc');"
                       "INSERT INTO prefs VALUES ('player', 'float too big', 1, 1e300);"
                       "INSERT INTO prefs VALUES ('player', 'unknown type', 9, 1);"
                       "INSERT INTO prefs VALUES ('other', 'unknown namespace', 0, 1);");
    LogCapture log;
    PreferenceStore store(path_);
    EXPECT_EQ(store.GetInt("good"), 3);
    for (const char* key : {"too big", "float as text", "float too big", "unknown type"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(fmt::format("\"{}\"", key))) << key;
    }
    // Four bad Player rows and the one in the unknown namespace make five warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
    // Bad rows cost just themselves; the file is not treated as damaged.
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferenceStoreTest, AnUnusablePathKeepsValuesInMemoryWithALogLine) {
    // A plain file stands where a folder is needed, so the database cannot be created, whatever
    // rights the test runs with.
    WriteFile(dir_ / "file", "not a folder");
    LogCapture log;
    PreferenceStore store((dir_ / "file" / "prefs.db").string());
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    store.SetInt("Gold", 9);
    // Saving with no file behind the store must not lose the value held in memory.
    store.Save();
    EXPECT_EQ(store.GetInt("Gold"), 9);
}

}  // namespace
}  // namespace engine
