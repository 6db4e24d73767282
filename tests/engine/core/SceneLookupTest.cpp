// Scenes looked up by name and by build index: a known one loads, an unknown one changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using engine::Engine;

// Each case gets a fresh engine with Menu active and runs one load; the same checks then tell a
// switch from no change. The failing names are near misses, shorter, longer, in another case or
// with a trailing space, so a name has to match exactly.
TEST(SceneLookupTest, EveryWayOfLoadingFindsTheNamedSceneOrChangesNothing) {
    struct Case {
        const char* name;
        bool known;
        std::function<void(Engine&)> load;
    } cases[] = {
        {"LoadScene by name", true, [](Engine& e) { EXPECT_TRUE(e.LoadScene("Level")); }},
        {"LoadScene by index", true, [](Engine& e) { EXPECT_TRUE(e.LoadScene(2)); }},
        {"LoadSceneAsync by name", true, [](Engine& e) { e.LoadSceneAsync("Level"); }},
        {"LoadSceneImmediate by name", true, [](Engine& e) { e.LoadSceneImmediate("Level"); }},
        {"LoadScene, unknown name", false, [](Engine& e) { EXPECT_FALSE(e.LoadScene("Lev")); }},
        {"LoadScene, name of another case", false, [](Engine& e) { EXPECT_FALSE(e.LoadScene("level")); }},
        {"LoadScene, unknown index", false, [](Engine& e) { EXPECT_FALSE(e.LoadScene(3)); }},
        {"LoadScene, negative index", false, [](Engine& e) { EXPECT_FALSE(e.LoadScene(-1)); }},
        {"LoadSceneAsync, unknown name", false,
         [](Engine& e) {
             // A refused asynchronous load still hands back an operation, already done, so code
             // that waits for it does not wait forever.
             auto op = e.LoadSceneAsync("Levels");
             EXPECT_TRUE(op->isDone());
         }},
        {"LoadSceneImmediate, unknown name", false, [](Engine& e) { e.LoadSceneImmediate("Level "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        Engine e;
        e.RegisterScene(0, "Menu", [](Engine& en) { en.CreateObject("menu-object"); });
        e.RegisterScene(2, "Level", [](Engine& en) { en.CreateObject("level-object"); });
        // Lab is registered under -1, yet the case with the negative index must not load it.
        e.RegisterScene(-1, "Lab", [](Engine& en) { en.CreateObject("lab-object"); });  // not in the build
        e.LoadSceneImmediate("Menu");
        c.load(e);
        e.RunFrames(30);  // long enough for an asynchronous load
        EXPECT_EQ(e.activeScene().name, c.known ? "Level" : "Menu");
        EXPECT_EQ(e.Find("level-object") != nullptr, c.known);
        EXPECT_EQ(e.Find("menu-object") != nullptr, !c.known);
        // A refusal logs exactly one error, a successful load none.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.known ? 0u : 1u);
    }
}

// Indexes may have gaps: 1 is free between 0 and 2 and answers false. The count covers the scenes
// that have an index, two here, and is not the highest index plus one.
TEST(SceneLookupTest, HasSceneAnswersByNameAndByIndex) {
    Engine e;
    e.RegisterScene(0, "Menu", [](Engine&) {});
    e.RegisterScene(2, "Level", [](Engine&) {});
    e.RegisterScene(-1, "Lab", [](Engine&) {});
    EXPECT_TRUE(e.HasScene("Level"));
    EXPECT_TRUE(e.HasScene("Lab"));
    EXPECT_FALSE(e.HasScene("Lev"));
    EXPECT_FALSE(e.HasScene(""));
    EXPECT_TRUE(e.HasScene(0));
    EXPECT_TRUE(e.HasScene(2));
    EXPECT_FALSE(e.HasScene(1));
    EXPECT_FALSE(e.HasScene(-1));  // a scene outside the build has no index
    EXPECT_EQ(e.sceneCountInBuildSettings(), 2);
}

}  // namespace
