// A write the database refuses is a failure: logged, kept pending, never marked saved, and
// written once the database accepts it again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/DamagedStores.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PreferenceStoreFailureTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-fail-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs SQL on the file as another program would.
    void Exec(const char* sql) const { prefs_test::ExecOn(path, sql); }
    int OnDisk(const char* key) const { return PreferenceStore(path).GetInt(key, -1); }

    fs::path dir;
    std::string path;
};

TEST_F(PreferenceStoreFailureTest, EveryRefusedStatementIsReportedAndRetried) {
    // Each trigger makes one kind of statement of the write fail.
    struct Case {
        const char* name;
        const char* refuse;
        std::function<void(PreferenceStore&)> change;
        int gold, old;  // stored once the write went through
    } cases[] = {
        {"new key", "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
         [](PreferenceStore& s) { s.SetInt("Gold", 7); }, 7, 1},
        {"overwrite",
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
         [](PreferenceStore& s) { s.SetInt("Old", 8); }, -1, 8},
        {"delete of a key",
         "CREATE TRIGGER refuse BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
         [](PreferenceStore& s) { s.DeleteKey("Old"); }, -1, -1},
        {"delete of every key",
         "CREATE TRIGGER refuse BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
         [](PreferenceStore& s) { s.DeleteAll(); }, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            PreferenceStore seed(path);
            seed.SetInt("Old", 1);
            seed.Save();
        }
        Exec(c.refuse);
        LogCapture log;
        {
            PreferenceStore store(path);
            c.change(store);
            store.SetInt("Other", 3);  // written in the same transaction: rolled back with it
            store.Save();
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains("refused"));
            EXPECT_EQ(OnDisk("Other"), -1) << "the whole transaction was rolled back";
            EXPECT_EQ(OnDisk("Old"), 1);

            store.Save();  // still failing: no second error line
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);

            Exec("DROP TRIGGER refuse");
            store.Tick(0.0);
            store.Tick(PreferenceStore::kFlushSeconds + 0.1);  // the retry
            EXPECT_TRUE(log.Contains("works again"));
        }
        PreferenceStore reopened(path);
        EXPECT_EQ(reopened.GetInt("Other", -1), 3);
        EXPECT_EQ(reopened.GetInt("Gold", -1), c.gold);
        EXPECT_EQ(reopened.GetInt("Old", -1), c.old);
    }
}

}  // namespace
}  // namespace engine
