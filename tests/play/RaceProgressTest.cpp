// Ranking at the finish flag, the position texts, and the respawn and challenge checkpoints.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/present/Text.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "play/CheckPointTrigger.h"
#include "play/Checkpoint.h"
#include "play/DistanceMeter.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"
#include "play/LevelStats.h"
#include "play/UIManager.h"

namespace play {
namespace {

using engine::Vec3;

TEST(DistanceMeterTest, Ordinals) {
    struct Case {
        int position;
        const char* text;
    } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                 {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}};
    for (const Case& c : cases) EXPECT_EQ(DistanceMeter::Ordinal(c.position), c.text) << c.position;
    // Position 0 is no place in the race and gives an empty text.
    EXPECT_EQ(DistanceMeter::Ordinal(0), "");
}

// A finish flag at z = 100 with the player and opponents as children of one parent.
struct RaceWorld {
    engine::Engine e;
    engine::GameObject* runners = nullptr;
    gameplay::PlayerScript* player = nullptr;
    EndFlag* flag = nullptr;
    UIManager* ui = nullptr;
    engine::Text* progress = nullptr;
    engine::Text* position = nullptr;
    std::vector<engine::GameObject*> opponents;

    // From the default start the flag is 100 units away, so one unit along z is worth one percent
    // in the progress text.
    explicit RaceWorld(int opponentCount, Vec3 playerAt = {0.f, 1.f, 0.f}) {
        e.CreateObject("GameManager").AddComponent<GameManager>();
        engine::GameObject& canvas = e.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManager>();
        progress = &e.CreateObject("Progress", &canvas.transform()).AddComponent<engine::Text>();
        position = &e.CreateObject("Position", &canvas.transform()).AddComponent<engine::Text>();
        ui->progressValueText = progress;
        ui->playerPos = position;
        runners = &e.CreateObject("Runners");
        engine::GameObject& p = Runner("Player", playerAt);
        player = &p.AddComponent<gameplay::PlayerScript>();
        for (int k = 0; k < opponentCount; ++k) {
            // Opponents stand side by side at x = 2, 3, 4 and so on, level with the default player
            // start.
            engine::GameObject& o = Runner("Enemy", {2.f + k, 1.f, 0.f});
            o.AddComponent<gameplay::Enemy>();
            opponents.push_back(&o);
        }
        engine::GameObject& f = e.CreateObject("Flag");
        f.transform().SetPosition({0.f, 1.f, 100.f});
        flag = &f.AddComponent<EndFlag>();
        // The flag gets the runners through this parent, which is why Runner() creates each of
        // them as its child.
        flag->playerParent = runners;
        // Runs the first frame with everyone at the start, so later distances are measured against
        // the full 100 units.
        e.Tick();
    }
    engine::GameObject& Runner(const char* tag, Vec3 at) {
        engine::GameObject& o = e.CreateObject(tag, &runners->transform());
        o.tag = tag;
        o.transform().SetPosition(at);
        // Tests pass this collider straight to OnTriggerEnter to stand for the runner entering a
        // trigger.
        o.AddComponent<engine::CapsuleCollider>();
        o.AddComponent<DistanceMeter>();
        return o;
    }
    // Dereferences without a check, so the object must come from Runner(), which adds the meter.
    DistanceMeter& Meter(engine::GameObject& o) { return *o.GetComponent<DistanceMeter>(); }
};

// Two equal distances leave only the order under the parent to decide, so the ranking must be
// stable: a sort that may swap ties could fail here.
TEST(EndFlagTest, EqualDistancesKeepTheirOrder) {
    RaceWorld w(2);
    // Both opponents 20 units from the flag, the player farther.
    w.opponents[0]->transform().SetPosition({0.f, 1.f, 80.f});
    w.opponents[1]->transform().SetPosition({0.f, 1.f, 80.f});
    w.e.Tick();
    EXPECT_EQ(w.Meter(*w.opponents[0]).positionInRace, 1);
    EXPECT_EQ(w.Meter(*w.opponents[1]).positionInRace, 2);
    // The player has not moved from z = 0 and is 100 units away, behind both opponents at 20.
    EXPECT_EQ(w.Meter(w.player->gameObject()).positionInRace, 3);
    w.e.Tick();  // the meter writes its text in its own update, which may come before the flag's
    EXPECT_EQ(w.position->text, "3rd");
}

// Finished opponents keep their places after they are switched off. The flag counts them in
// startPos and ranks the remaining runners after that number: two finished plus first among the
// rest makes the player third.
TEST(EndFlagTest, TwoOpponentsFinishedRankThePlayerThird) {
    RaceWorld w(3);
    for (int k = 0; k < 2; ++k) {
        w.opponents[k]->transform().SetPosition({0.f, 1.f, 99.5f});
        w.e.Tick();
        // Calls the trigger directly, so the finish does not depend on the physics step noticing
        // the overlap.
        w.flag->OnTriggerEnter(*w.opponents[k]->GetComponent<engine::CapsuleCollider>());
    }
    EXPECT_EQ(w.flag->startPos, 2);
    EXPECT_FALSE(w.opponents[0]->activeSelf());
    w.player->transform().SetPosition({0.f, 1.f, 99.f});  // ahead of the third opponent
    w.e.Tick();
    EXPECT_EQ(w.Meter(w.player->gameObject()).positionInRace, 3);
    w.e.Tick();
    EXPECT_EQ(w.position->text, "3rd");
}

TEST(EndFlagTest, RunningAwayShowsANegativePercentage) {
    // The text shows the part of the starting distance already covered. At z = -20 the flag is 120
    // units away, and (100 - 120) / 100 gives -20%; at z = 37 it is 63 away, which gives 37%.
    RaceWorld w(0);
    EXPECT_EQ(w.progress->text, "0%");
    w.player->transform().SetPosition({0.f, 1.f, -20.f});
    w.e.Tick();
    EXPECT_EQ(w.progress->text, "-20%");
    w.player->transform().SetPosition({0.f, 1.f, 37.f});
    w.e.Tick();
    EXPECT_EQ(w.progress->text, "37%");
}

TEST(CheckpointTest, EmptyPlatformListLeavesAnOpponentUnchanged) {
    RaceWorld w(1);
    auto& enemy = *w.opponents[0]->GetComponent<gameplay::Enemy>();
    engine::GameObject& before = w.e.CreateObject("Start");
    // A known earlier checkpoint lets the test tell an untouched field from one that was cleared.
    enemy.lastCheckpoint = &before;
    auto& checkpoint = w.e.CreateObject("Checkpoint").AddComponent<Checkpoint>();
    // No platform is listed yet, so neither field may change: taking the new checkpoint without a
    // platform would leave the pair half updated.
    checkpoint.OnTriggerEnter(*w.opponents[0]->GetComponent<engine::CapsuleCollider>());
    EXPECT_EQ(enemy.lastCheckpoint.get(), &before);
    EXPECT_FALSE(enemy.nearestPlatform);

    engine::GameObject& pad = w.e.CreateObject("Pad");
    // With a single platform in the list, the choice of the nearest one is certain.
    checkpoint.correspondingPlatform.emplace_back(&pad);
    checkpoint.OnTriggerEnter(*w.opponents[0]->GetComponent<engine::CapsuleCollider>());
    // The opponent remembers the checkpoint's own object here; the pad goes only into
    // nearestPlatform.
    EXPECT_EQ(enemy.lastCheckpoint.get(), &checkpoint.gameObject());
    EXPECT_EQ(enemy.nearestPlatform.get(), &pad);
}

TEST(CheckPointTriggerTest, FiveCheckpointChainWinsWithConfettiAtOnceAndTheWindowTwoSecondsLater) {
    // Each trigger hides itself and activates the next one. The fifth reaches the level's total,
    // which shows the confetti at once and starts the two-second wait for the window.
    engine::Engine e;
    auto& game = e.CreateObject("GameManager").AddComponent<GameManager>();
    engine::GameObject& canvas = e.CreateObject("Canvas");
    auto& ui = canvas.AddComponent<UIManager>();
    auto& text = e.CreateObject("Remaining", &canvas.transform()).AddComponent<engine::Text>();
    ui.checkPointReamaing = &text;
    // Objects made here start inactive, so finding one active later proves that the win showed it.
    auto MakeHidden = [&](const char* name) {
        engine::GameObject& o = e.CreateObject(name, &canvas.transform());
        o.SetActive(false);
        return &o;
    };
    ui.Show_Confettiparticle = MakeHidden("Confetti");
    ui.endGameWindow = MakeHidden("EndWindow");
    ui.ShowTimer = &e.CreateObject("Timer", &canvas.transform());
    engine::GameObject& level = e.CreateObject("Level0");
    auto& stats = level.AddComponent<LevelStats>();
    // Must equal the length of the chain built below, or the win would not fall on the fifth
    // checkpoint.
    stats.totalCheckPointCounter = 5;
    // The only level sits at index 0; once it is won, game.i has moved on to 1.
    game.levels.emplace_back(&level);
    engine::GameObject& runner = e.CreateObject("Player");
    runner.tag = "Player";
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();

    std::vector<CheckPointTrigger*> chain;
    for (int k = 0; k < 5; ++k) {
        engine::GameObject& o = e.CreateObject("CheckPoint");
        chain.push_back(&o.AddComponent<CheckPointTrigger>());
        // The link is set on the previous trigger, so the first one stays active as the entry and
        // the last keeps a null next, which ends the chain.
        if (k > 0) {
            chain[k - 1]->nextCheckPointObject = &o;
            o.SetActive(false);
        }
    }
    e.Tick();
    for (int k = 0; k < 5; ++k) {
        // Stops at the first broken link, since the triggers behind it could not be judged.
        ASSERT_TRUE(chain[k]->gameObject().activeSelf()) << k;
        chain[k]->OnTriggerEnter(capsule);
        EXPECT_FALSE(chain[k]->gameObject().activeSelf());
        // Confetti must stay hidden for the first four checkpoints and appear in the same call as
        // the fifth, before another frame runs.
        EXPECT_EQ(ui.Show_Confettiparticle->activeSelf(), k == 4);
    }
    EXPECT_EQ(text.text, "Progress : 5 / 5");
    // 1.9 seconds and then 2.1 in total bracket the two-second delay without depending on the
    // exact frame.
    e.RunSeconds(1.9f);
    EXPECT_FALSE(ui.endGameWindow->activeSelf());
    e.RunSeconds(0.2f);
    EXPECT_TRUE(ui.endGameWindow->activeSelf());
    EXPECT_FALSE(ui.ShowTimer->activeSelf());
    EXPECT_FALSE(level.activeSelf());
    EXPECT_EQ(game.i, 1);
}

}  // namespace
}  // namespace play
