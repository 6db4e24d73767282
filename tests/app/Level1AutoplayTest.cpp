// Level 1 played headless by the autoplay bot, twice with the same seed: the bot wins it.
#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "play/EndFlag.h"

namespace {

// Steps the engine and the bot together through level 1 on a fresh engine for each run, then
// compares what two runs with one seed report.
struct Outcome {
    std::string line;
    bool finished = false;
    int opponentsFinished = 0;
};

Outcome PlayLevel1(uint64_t seed) {
    engine::Engine e(engine::EngineOptions{.seed = seed});
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    e.LoadSceneImmediate(2);
    app::AutoplayBot bot(e, 1);
    // The bot can finish inside BeforeFrame, so it is asked again before the tick; 400 s bounds a
    // run that never ends.
    while (!bot.done() && e.time() < 400.0) {
        bot.BeforeFrame();
        if (!bot.done()) e.Tick();
    }
    Outcome o{bot.ResultLine(), bot.finished()};
    // The flag is found even if inactive; without one the count stays 0 and the test fails.
    if (auto* flag = e.FindObjectOfType<play::EndFlag>(/*includeInactive=*/true))
        o.opponentsFinished = flag->startPos;
    return o;
}

TEST(Level1AutoplayTest, TheBotWinsAndTheSameSeedGivesTheSameLine) {
    Outcome first = PlayLevel1(1);
    EXPECT_TRUE(first.finished) << first.line;
    // The first level is won by a player who steers well: the default bot finishes first.
    EXPECT_EQ(first.opponentsFinished, 0) << first.line;
    EXPECT_EQ(first.line.rfind("level 1: finished rank 1 of 6", 0), 0u) << first.line;
    Outcome second = PlayLevel1(1);
    EXPECT_EQ(second.line, first.line);
}

}  // namespace
