/*
 * Checks the sound manager's fades, its button sound and the single-instance rules of both sound
 * classes. Most tests build a manager with silent looping sources, call a play method or start a
 * fade coroutine directly, then run frames and read back volume and play state. A fade keeps its
 * progress in the source's own volume, so two fades on one source work on each other's result. The
 * first step of a fade is taken as soon as it starts, before any frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/AudioSource.h"
#include "menus/PlayerSound.h"
#include "menus/SoundManager.h"

namespace {

using menus::SoundManager;

struct Sounds {
    engine::Engine e;
    SoundManager* manager = nullptr;
    std::array<engine::AudioSource*, SoundManager::kSourceCount> sources{};

    Sounds() {
        // Silence is enough, as only volume, time and play state are read. All sources share this
        // one clip.
        auto clip = engine::AudioClip::Create("tone", std::vector<float>(engine::AudioClip::kFrequency, 0.f));
        engine::GameObject& o = e.CreateObject("SoundManager");
        manager = &o.AddComponent<SoundManager>();
        for (int i = 0; i < SoundManager::kSourceCount; ++i) {
            engine::GameObject& s = e.CreateObject("source", &o.transform());
            sources[static_cast<size_t>(i)] = &s.AddComponent<engine::AudioSource>();
            sources[static_cast<size_t>(i)]->clip = clip;
            sources[static_cast<size_t>(i)]->loop = true;  // only the fades stop them
            manager->audioSource[static_cast<size_t>(i)] = sources[static_cast<size_t>(i)];
        }
        // Runs a frame only once the sources are wired, so the manager starts with its array
        // filled.
        e.Tick();
    }
    engine::AudioSource& at(int i) { return *sources[static_cast<size_t>(i)]; }
};

// The limit is 0.02 inclusive, and no frame runs before the check. A start at 0.03 only drops to
// 0.0297 and keeps playing.
TEST(SoundManagerTest, AFadeOutStopsAtOnceAtOrBelowTheSilentVolume) {
    struct Case {
        float volume;
        bool stoppedAtOnce;
    } cases[] = {{0.02f, true}, {0.01f, true}, {0.03f, false}};
    for (const Case& c : cases) {
        Sounds s;
        s.at(1).Play();
        s.at(1).SetVolume(c.volume);
        s.manager->StartCoroutine(s.manager->LowerVolume(s.sources[1]));
        EXPECT_EQ(!s.at(1).isPlaying(), c.stoppedAtOnce) << c.volume;
    }
    // From full volume, 1% per frame: about 390 frames.
    Sounds s;
    s.at(1).Play();
    s.manager->StartCoroutine(s.manager->LowerVolume(s.sources[1]));
    // 0.99 to the power of 380 is about 0.022, still above the limit; 12 more frames take it
    // below.
    s.e.RunFrames(380);
    EXPECT_TRUE(s.at(1).isPlaying());
    s.e.RunFrames(12);
    EXPECT_FALSE(s.at(1).isPlaying());
}

TEST(SoundManagerTest, AFadeInAndAFadeOutOnOneSourceBothApplyEveryFrame) {
    Sounds s;
    s.at(5).SetVolume(0.5f);
    s.manager->StartCoroutine(s.manager->IncreaseVolume(s.sources[5]));
    s.manager->StartCoroutine(s.manager->LowerVolume(s.sources[5]));
    float v = 0.5f;
    // Repeats the two steps in the order the fades were started, rise first: 0.5 becomes 0.505,
    // then 0.49995. Swapping them would give a different value.
    auto both = [&] {
        v += (1.f - v) * 0.01f;
        v -= v * 0.01f;
    };
    both();
    EXPECT_FLOAT_EQ(s.at(5).volume(), v);
    for (int frame = 0; frame < 3; ++frame) {
        s.e.Tick();
        both();
        EXPECT_FLOAT_EQ(s.at(5).volume(), v) << frame;
    }
    EXPECT_TRUE(s.at(5).isPlaying());
}

TEST(SoundManagerTest, AFadeInReachesFullVolumeAndEndsSoALaterFadeOutCompletes) {
    Sounds s;
    s.at(5).SetVolume(0.f);
    s.manager->PlayLevelFailedSound();
    s.e.RunFrames(1500);
    // Compared exactly: steps of 1% of the remaining gap only approach 1, so the fade has to
    // finish on full volume. A fade-in still running would hold up the later fade-out, as in the
    // test above, and source 5 would not stop.
    EXPECT_EQ(s.at(5).volume(), 1.f);
    s.manager->PlayReviveSound();  // fades the failure sound out, the level music in
    s.e.RunFrames(400);
    EXPECT_FALSE(s.at(5).isPlaying());
    EXPECT_TRUE(s.at(1).isPlaying());
}

TEST(SoundManagerTest, TheEndSoundFadesInWhetherOrNotTheMusicPlayed) {
    for (bool musicPlaying : {true, false}) {
        Sounds s;
        if (musicPlaying) s.manager->PlayerBGMusicTwo();
        s.at(2).SetVolume(0.5f);
        s.manager->PlayEndSound();
        EXPECT_TRUE(s.at(2).isPlaying());
        // No frame has run, so a volume above 0.5 is the fade's first step.
        EXPECT_GT(s.at(2).volume(), 0.5f);
        EXPECT_EQ(s.at(1).volume() < 1.f, musicPlaying) << "the music fades only if it was playing";
    }
}

TEST(SoundManagerTest, AButtonPressRestartsTheButtonSound) {
    Sounds s;
    s.manager->PlayButtonPressedSound();
    s.e.RunFrames(10);
    ASSERT_GT(s.at(3).time(), 0.f);
    s.manager->PlayButtonPressedSound();
    EXPECT_EQ(s.at(3).time(), 0.f);
    EXPECT_TRUE(s.at(3).mainClipPlaying());
    // The press rewinds the main clip instead of layering one-shots, so quick presses do not
    // overlap.
    EXPECT_TRUE(s.at(3).oneShots().empty());
}

TEST(SoundManagerTest, SingleInstancesFollowTheirRules) {
    engine::Engine e;
    auto& first = e.CreateObject("a").AddComponent<SoundManager>();
    e.CreateObject("b").AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance, &first) << "the first created stays";
    auto& p1 = e.CreateObject("p1").AddComponent<menus::PlayerSound>();
    auto& p2 = e.CreateObject("p2").AddComponent<menus::PlayerSound>();
    e.Tick();
    // Both start in the same frame and their order is left open, so either may win.
    EXPECT_TRUE(menus::PlayerSound::Instance == &p1 || menus::PlayerSound::Instance == &p2);
    engine::GameObject& later = e.CreateObject("p3");
    auto& p3 = later.AddComponent<menus::PlayerSound>();
    e.Tick();
    EXPECT_EQ(menus::PlayerSound::Instance, &p3) << "the latest to start";
    e.Destroy(later);
    e.Tick();
    // Destroying the current instance clears the pointer; it does not fall back to p1 or p2, which
    // still exist.
    EXPECT_EQ(menus::PlayerSound::Instance, nullptr);
    e.Destroy(first.gameObject());
    e.Tick();
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

}  // namespace
