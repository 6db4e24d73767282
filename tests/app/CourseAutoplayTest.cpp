// Every rooftop course played headless by the autoplay bot: the bot finishes, at least three of the
// five opponents can finish (the field runs on after the bot's finish), the first two levels are
// won by the default bot and the last is not, and the expert (skill 1, who takes the speed strips
// off the centre line) is never slower than the default bot and wins the course on one of the two
// seeds at least. Both open worlds: the walker wins challenge level 0 by reaching every checkpoint
// of its chain before the countdown ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/AutoplayBot.h"
#include "app/OpenWorldBot.h"
#include "content/FieldRunOn.h"
#include "content/Levels.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "play/ProgressKeys.h"

namespace {

struct CourseRun {
    int level = 0;
    std::string line;
    bool finished = false;
    int rank = 0, runners = 0;
    double seconds = 0;
    content::FieldResult field;
};

CourseRun PlayCourse(int level, uint64_t seed, float skill = app::CourseSteering::kDefaultSkill) {
    engine::Engine e(engine::EngineOptions{.seed = seed});
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    e.LoadSceneImmediate(play::scenes::LevelScene(level));
    app::AutoplayBot bot(e, level, 1, app::AutoplayBot::Hold::None, skill, seed);
    while (!bot.done() && e.time() < app::AutoplayBot::kTimeLimit + 10.0) {
        bot.BeforeFrame();
        if (!bot.done()) e.Tick();
    }
    CourseRun run{level, bot.ResultLine(), bot.finished(), bot.rank(), bot.runners(), bot.raceSeconds()};
    if (run.finished) run.field = content::RunFieldHome(e, 90.0);
    return run;
}

class CourseAutoplayTest : public testing::TestWithParam<int> {};

// Two seeds, which change the opponents' landing spots and so the race.
TEST_P(CourseAutoplayTest, TheFieldFinishesTheFirstLevelsAreWonAndTheExpertWinsOnTheBetterLine) {
    const int level = GetParam();
    std::vector<int> ranks, expertRanks;
    for (uint64_t seed : {1u, 2u}) {
        CourseRun run = PlayCourse(level, seed);
        CourseRun expert = PlayCourse(level, seed, 1.f);
        SCOPED_TRACE(run.line + " / expert: " + expert.line);
        EXPECT_TRUE(run.finished);
        EXPECT_TRUE(expert.finished);
        EXPECT_EQ(run.runners, 6);
        EXPECT_EQ(run.field.opponents, 5);
        EXPECT_GE(run.field.finished(), 3) << run.field.finishedBefore << " before the bot";
        EXPECT_LE(expert.seconds, run.seconds + 0.1) << "the expert's line is not slower";
        ranks.push_back(run.rank);
        expertRanks.push_back(expert.rank);
    }
    auto first = [](int r) { return r == 1; };
    if (level <= 2) {
        EXPECT_TRUE(std::all_of(ranks.begin(), ranks.end(), first));
    }
    if (level == content::kCourseCount) {
        EXPECT_FALSE(std::all_of(ranks.begin(), ranks.end(), first));
    }
    EXPECT_TRUE(std::any_of(expertRanks.begin(), expertRanks.end(), first));
    EXPECT_FALSE(std::all_of(ranks.begin(), ranks.end(), [](int r) { return r == 6; }));
}

INSTANTIATE_TEST_SUITE_P(EveryCourse, CourseAutoplayTest, testing::Range(1, content::kCourseCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return fmt::format("Level{}", info.param);
                         });

TEST(OpenWorldAutoplayTest, BothOpenWorldsWinChallengeLevelZeroByWalkingItsCheckpoints) {
    for (const char* world : {"bricks", "industrial"}) {
        engine::Engine e(engine::EngineOptions{.seed = 1});
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        e.LoadSceneImmediate(world);
        app::OpenWorldBot walker(e, world);
        while (!walker.done() && e.time() < app::OpenWorldBot::kTimeLimit + 10.0) {
            walker.BeforeFrame();
            if (!walker.done()) e.Tick();
        }
        SCOPED_TRACE(walker.ResultLine());
        EXPECT_TRUE(walker.won());
        EXPECT_GE(walker.total(), 4);
        EXPECT_EQ(walker.reached(), walker.total());
    }
}

}  // namespace
