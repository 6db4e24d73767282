// A phone's lifecycle as SDL hands it over, through the platform's event translation: the store is
// on the disk the moment the game goes to the background, a return after more than 30 s shows an
// app-open ad and one after a few seconds does not, the time scale is what it was, a low-memory
// warning before MAX starts keeps MAX off, and "terminating" saves and quits.
#include <SDL2/SDL_events.h>

#include <filesystem>

#include "engine/platform/InputTranslator.h"
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

namespace fs = std::filesystem;

engine::EngineOptions WithStoreFile(const fs::path& path) {
    engine::EngineOptions o;
    o.prefsPath = path.string();
    return o;
}

fs::path StorePath() {
    return fs::temp_directory_path() / ("parkour-lifecycle-" + std::to_string(getpid())) / "prefs.sqlite";
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event Focus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

class PhoneLifecycle : public AdsPackageTest {
protected:
    PhoneLifecycle() : AdsPackageTest(WithStoreFile(StorePath())), translator(e) {}
    ~PhoneLifecycle() override { fs::remove_all(StorePath().parent_path()); }

    // The order Android's activity gives through SDL.
    void ToBackground() {
        translator.Handle(Focus(false));
        translator.Handle(AppEvent(SDL_APP_WILLENTERBACKGROUND));
        translator.Handle(AppEvent(SDL_APP_DIDENTERBACKGROUND));
    }
    void ToForeground() {
        translator.Handle(AppEvent(SDL_APP_WILLENTERFOREGROUND));
        translator.Handle(AppEvent(SDL_APP_DIDENTERFOREGROUND));
        translator.Handle(Focus(true));
    }
    int AppOpenShows() {
        return gmaSdk().stats().shows[Index(Format::AppOpen)] +
               maxSdk().stats().shows[Index(Format::AppOpen)];
    }
    static int StoredGold() {
        engine::PreferenceStore reader(StorePath().string());
        return reader.GetInt("Gold", -1);
    }

    engine::InputTranslator translator;
};

TEST_F(PhoneLifecycle, BackgroundThenForegroundAfter31Seconds) {
    StartPackage();
    ToBackground();  // the first return of a run is the launch's own
    e.Tick();
    ToForeground();
    RunRealSeconds(1.0);
    ASSERT_EQ(AppOpenShows(), 0);
    RunRealSeconds(std::max(0.0, 31.0 - e.realtimeSinceStartup()));

    e.prefs().SetInt("Gold", 77);
    ToBackground();
    EXPECT_EQ(StoredGold(), 77) << "the store must be written before the system may end the process";
    e.Tick();
    EXPECT_TRUE(manager->wasPaused);
    RunRealSeconds(31.0);
    ToForeground();
    RunRealSeconds(1.0);
    EXPECT_EQ(AppOpenShows(), 1);
    RunRealSeconds(6.0);  // the ad closes itself
    EXPECT_FALSE(manager->isAdShowing);
    EXPECT_FLOAT_EQ(e.timeScale(), 1.f);

    // A glance at a message: back within the cooldown, no second ad.
    ToBackground();
    RunRealSeconds(3.0);
    ToForeground();
    RunRealSeconds(1.0);
    EXPECT_EQ(AppOpenShows(), 1);
}

TEST_F(PhoneLifecycle, ALowMemoryWarningBeforeMaxStartsKeepsMaxOff) {
    translator.Handle(AppEvent(SDL_APP_LOWMEMORY));
    manager->Initialize();
    RunRealSeconds(10.0);
    EXPECT_TRUE(log.Contains("Failed to initialize MAX because of 2GB device!"));
    EXPECT_FALSE(max->isInitialized);
    EXPECT_TRUE(admob->isInitialized);
}

TEST_F(PhoneLifecycle, TerminatingSavesAndQuits) {
    e.prefs().SetInt("Gold", 12);
    translator.Handle(AppEvent(SDL_APP_TERMINATING));
    EXPECT_EQ(StoredGold(), 12);
    EXPECT_TRUE(e.application().quitRequested());
}

}  // namespace
}  // namespace adstest
