// Every rooftop course played headless by the autoplay bot: the bot finishes, at least three of the
// five opponents can finish (the field runs on after the bot's finish), the first two levels are
// won by the default bot, and from level 3 on the bot is not always first nor always last. Both open worlds:
// the walker wins challenge level 0 by reaching every checkpoint of its chain before the countdown ends.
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
    content::FieldResult field;
};

CourseRun PlayCourse(int level, uint64_t seed) {
    engine::Engine e(engine::EngineOptions{.seed = seed});
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    e.LoadSceneImmediate(play::scenes::LevelScene(level));
    app::AutoplayBot bot(e, level);
    while (!bot.done() && e.time() < app::AutoplayBot::kTimeLimit + 10.0) {
        bot.BeforeFrame();
        if (!bot.done()) e.Tick();
    }
    CourseRun run{level, bot.ResultLine(), bot.finished(), bot.rank(), bot.runners()};
    if (run.finished) run.field = content::RunFieldHome(e, 90.0);
    return run;
}

class CourseAutoplayTest : public testing::TestWithParam<int> {};

// Two seeds, which change the opponents' landing spots and so the race.
TEST_P(CourseAutoplayTest, TheBotFinishesMostOfTheFieldFinishesAndOnlyTheFirstLevelsAreAlwaysWon) {
    std::vector<int> ranks;
    for (uint64_t seed : {1u, 2u}) {
        CourseRun run = PlayCourse(GetParam(), seed);
        SCOPED_TRACE(run.line);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.runners, 6);
        EXPECT_EQ(run.field.opponents, 5);
        EXPECT_GE(run.field.finished(), 3) << run.field.finishedBefore << " before the bot";
        ranks.push_back(run.rank);
    }
    if (GetParam() <= 2) {
        EXPECT_TRUE(std::all_of(ranks.begin(), ranks.end(), [](int r) { return r == 1; }));
    } else {
        EXPECT_FALSE(std::all_of(ranks.begin(), ranks.end(), [](int r) { return r == 1; }));
    }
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
