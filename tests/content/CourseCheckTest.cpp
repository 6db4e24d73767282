// Broken course data: each broken piece logs one error naming its roof, and the scene still builds
// without that piece.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Course.h"
#include "content/RaceScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/ZiplineMovement.h"
#include "play/Checkpoint.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"

namespace {

using content::Course;
using content::Feature;
using K = content::FeatureKind;

// Three roofs with a checkpoint, a zipline and the flag; each case breaks one piece.
Course SoundCourse() {
    // The cases below reach the pieces by index: the checkpoint is on roof 0, the zipline on roof
    // 1 and the finish on roof 2. Every piece fits its roof; the zipline, for example, runs from
    // 10 to 30 on a roof of 40.
    Course c;
    c.name = "Broken";
    c.opponents = {{7.f}};
    c.roofs = {
        {.length = 30.f, .features = {{.kind = K::Checkpoint, .at = 5.f}}},
        {.length = 40.f, .gapBefore = 4.f, .features = {{.kind = K::Zipline, .at = 10.f, .length = 20.f}}},
        {.length = 30.f, .gapBefore = 4.f, .features = {{.kind = K::Finish, .at = 20.f}}},
    };
    return c;
}

struct Built {
    size_t checkpoints, ziplines, flags, errors;
    bool roof2Built;
    std::string firstError;
};

Built BuildScene(const Course& course) {
    // Declared before the engine, so it captures everything from registration on and is destroyed
    // after it.
    engine::LogCapture log;
    engine::Engine e;
    content::RegisterPrefabs(e);
    // The course is captured by value, so the registered builder owns its copy and does not depend
    // on the caller's.
    e.RegisterScene(-1, "broken", [course](engine::Engine& engine) { content::BuildRace(engine, course); });
    e.LoadSceneImmediate("broken");
    e.Tick();
    // The engine ends with this function, so the result holds counts and text rather than pointers
    // into the scene.
    Built b{e.FindObjectsOfType<play::Checkpoint>().size(),
            e.FindObjectsOfType<gameplay::ZiplineMovement>().size(),
            e.FindObjectsOfType<play::EndFlag>().size(),
            log.Count(engine::LogLevel::Error),
            e.Find("Roof2") != nullptr,
            ""};
    // Keeps only the first error; the text stays empty when there is none.
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) {
            b.firstError = line.text;
            break;
        }
    EXPECT_NE(play::GameManager::Instance, nullptr) << "the scene is built";
    return b;
}

// The baseline for the broken cases: it shows that the course has no fault of its own, so an error
// there comes from the one change made.
TEST(CourseCheckTest, ASoundCourseBuildsEveryPieceWithoutErrors) {
    Built b = BuildScene(SoundCourse());
    EXPECT_EQ(b.errors, 0u) << b.firstError;
    EXPECT_EQ(b.checkpoints, 1u);
    EXPECT_EQ(b.ziplines, 1u);
    EXPECT_EQ(b.flags, 1u);
    EXPECT_TRUE(b.roof2Built);
}

struct BrokenCase {
    const char* what;
    std::function<void(Course&)> breakIt;
    const char* namesSegment;  // the error names the roof it concerns
    const char* says;
    size_t checkpoints, ziplines, flags;
};

TEST(CourseCheckTest, EachBrokenPieceLogsOneErrorNamingItsRoofAndIsLeftOut) {
    // The last three numbers are the checkpoints, ziplines and flags still expected. A roof
    // without a usable length takes its zipline with it, a negative gap costs no piece, and a
    // course without a finish still gets one flag.
    const BrokenCase cases[] = {
        {"checkpoint beyond its roof", [](Course& c) { c.roofs[0].features[0].at = 31.f; }, "roof 0",
         "checkpoint", 0, 1, 1},
        {"zipline without an end", [](Course& c) { c.roofs[1].features[0].length = 0.f; }, "roof 1",
         "zipline", 1, 0, 1},
        {"roof of zero length", [](Course& c) { c.roofs[1].length = 0.f; }, "roof 1", "length", 1, 0, 1},
        {"roof of negative length", [](Course& c) { c.roofs[1].length = -5.f; }, "roof 1", "length", 1, 0, 1},
        {"negative gap", [](Course& c) { c.roofs[2].gapBefore = -2.f; }, "roof 2", "gap", 1, 1, 1},
        {"no finish", [](Course& c) { c.roofs[2].features.clear(); }, "roof 2", "no finish", 1, 1, 1},
    };
    for (const BrokenCase& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh course for each case, so one breakage does not carry over into the next.
        Course course = SoundCourse();
        k.breakIt(course);
        Built b = BuildScene(course);
        // Exactly one, so a zipline lost along with its broken roof must not log an error of its
        // own.
        EXPECT_EQ(b.errors, 1u) << b.firstError;
        EXPECT_NE(b.firstError.find(k.namesSegment), std::string::npos) << b.firstError;
        EXPECT_NE(b.firstError.find(k.says), std::string::npos) << b.firstError;
        // "Broken" is the course's name, which the message must carry besides the roof.
        EXPECT_NE(b.firstError.find("Broken"), std::string::npos) << b.firstError;
        EXPECT_EQ(b.checkpoints, k.checkpoints);
        EXPECT_EQ(b.ziplines, k.ziplines);
        EXPECT_EQ(b.flags, k.flags);
    }
}

}  // namespace
