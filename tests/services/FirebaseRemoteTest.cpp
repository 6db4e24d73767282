/*
 * Runs the Firebase start and the remote-value lookups against a simulated server, and checks the
 * values, their sources and the log lines. A lookup has up to three steps, numbered in its log
 * line: the started service, then the defaults registered in the game, then the zero value of the
 * type. Defaults and server values are put in place first, then Firebase starts and frames run
 * until the fetch has come back. A fetched AdsSettings record goes on to the live
 * AdsManagerSettings. Initializer and lookups keep static state, so tests that build their own
 * engines reset it before each run.
 */
#include "services/FirebaseRemote.h"

#include <gtest/gtest.h>

#include "services/ServicesFixture.h"

namespace {

using coinlume::AdsManagerSettings;
using coinlume::AdsRemoteSettings;
using coinlume::FetchSource;
using coinlume::FirebaseInitializer;
using coinlume::FirebaseRemote;

class RemoteConfigTest : public testing_support::ServicesTest {
protected:
    // Starts Firebase and waits until the one fetch has been handled (or failed).
    void StartFirebase() {
        FirebaseInitializer::Initialize([this] { ++completions; });
        ASSERT_TRUE(RunUntil([this] { return completions > 0; }));
        // The callback alone does not prove that the fetch has been handled, so more frames run
        // before a test looks at the results.
        e.RunFrames(60);
    }
    // Counted rather than flagged, so that a test can also notice a second completion.
    int completions = 0;
};

TEST_F(RemoteConfigTest, BeforeTheStartLookupsServeTheLocalDefaults) {
    FirebaseRemote::AddOrUpdateValue("floatvalue", 0.99f);
    FirebaseRemote::AddOrUpdateValue("intvalue", 25);
    FirebaseRemote::AddOrUpdateValue("booleanvalue", true);
    FirebaseRemote::AddOrUpdateValue("stringvalue", "string value specidied");
    // Registering a key writes a line of its own. Clearing here lets the exact comparison below
    // see the lookups alone.
    log.Clear();

    auto f = FirebaseRemote::GetValueFloat("floatvalue");
    auto i = FirebaseRemote::GetValueInteger("intvalue");
    auto b = FirebaseRemote::GetValueBoolean("booleanvalue");
    auto s = FirebaseRemote::GetValueString("stringvalue");
    // Exact equality is fine for the float, because the default is kept as the float it was
    // registered as.
    EXPECT_EQ(f.Value(), 0.99f);
    EXPECT_EQ(i.Value(), 25);
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(s.Value(), "string value specidied");
    for (FetchSource source : {f.Source(), i.Source(), b.Source(), s.Source()})
        EXPECT_EQ(source, FetchSource::DefaultValue);
    // The lines begin at the 2nd step, as the service is not asked before the start. Booleans are
    // written as 'True', with a capital.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "[Firebase] 2nd RemoteValue of key 'floatvalue' is '0.99' with source 'DefaultValue'",
                  "[Firebase] 2nd RemoteValue of key 'intvalue' is '25' with source 'DefaultValue'",
                  "[Firebase] 2nd RemoteValue of key 'booleanvalue' is 'True' with source 'DefaultValue'",
                  "[Firebase] 2nd RemoteValue of key 'stringvalue' is 'string value specidied' with source "
                  "'DefaultValue'",
              }));
}

TEST_F(RemoteConfigTest, AKeyThatIsNowhereGivesTheZeroValueWithSourceRemoteValue) {
    auto s = FirebaseRemote::GetValueString("nothing");
    auto i = FirebaseRemote::GetValueInteger("nothing");
    EXPECT_EQ(s.Value(), "");
    // The zero value carries the same source as a real server value, so the source alone does not
    // tell a caller that a key is missing.
    EXPECT_EQ(s.Source(), FetchSource::RemoteValue);
    EXPECT_EQ(i.Value(), 0);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[Firebase] 3rd RemoteValue of key 'nothing' is '' with source 'RemoteValue'",
                               "[Firebase] 3rd RemoteValue of key 'nothing' is '0' with source 'RemoteValue'",
                           }));
}

TEST_F(RemoteConfigTest, ADefaultOfAnotherTypeWarnsOnceAndFallsThroughToZero) {
    // The stored type has to match the getter exactly and nothing is converted: 2.5f would be
    // found by GetValueFloat(), while this 2.5 is not.
    FirebaseRemote::AddOrUpdateValue("speed", 2.5);  // a double, asked for as float
    log.Clear();
    auto f = FirebaseRemote::GetValueFloat("speed");
    EXPECT_EQ(f.Value(), 0.f);
    EXPECT_EQ(f.Source(), FetchSource::RemoteValue);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // The warning names the stored type, which points to the call that registered the key.
    EXPECT_TRUE(log.Contains("double"));
    EXPECT_EQ(log.Count("3rd RemoteValue of key 'speed' is '0'"), 1u);
}

TEST_F(RemoteConfigTest, AddingAKeyTwiceWarnsAndTheSecondValueWins) {
    FirebaseRemote::AddOrUpdateValue("intvalue", 25);
    FirebaseRemote::AddOrUpdateValue("intvalue", 30);
    auto lines = log.Lines();
    // No clearing is needed first: the fixture leaves the log empty, and each call adds one line,
    // at Info for a new key and at Warning for a replaced one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[Firebase] RemoteKey Added : intvalue");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].text, "[Firebase] RemoteKey Updated : intvalue");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(FirebaseRemote::GetValueInteger("intvalue").Value(), 30);
}

TEST_F(RemoteConfigTest, AFailedDependencyCheckStillCompletesOnceAndStartsNothing) {
    // The check fails before any service is brought up, so everything after it in the start has to
    // be skipped.
    firebaseSim.dependencyStatus = firebase::DependencyStatus::UnavailableMissing;
    FirebaseRemote::AddOrUpdateValue("intvalue", 25);
    StartFirebase();
    // StartFirebase() has already seen the first completion. These extra frames give a wrong
    // second one, or a late fetch, time to show up.
    e.RunFrames(120);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(FirebaseInitializer::hasInitialized);
    EXPECT_FALSE(log.Contains("Successfully initialized"));
    EXPECT_FALSE(log.Contains("Enabling firebase RemoteConfig"));
    EXPECT_EQ(firebaseSim.server().requests(), 0);
    EXPECT_FALSE(firebaseSim.analytics().collectionEnabled());
    EXPECT_EQ(log.Count("UnavailableMissing"), 1u);
    // The service never joined in, so the lookup is answered by the registered default, as it is
    // before a start.
    EXPECT_EQ(FirebaseRemote::GetValueInteger("intvalue").Source(), FetchSource::DefaultValue);
}

TEST_F(RemoteConfigTest, TheLogLevelFollowsUseLogs) {
    // No callback is needed. With UseLogs not set, the level is Error.
    FirebaseInitializer::Initialize(nullptr);
    EXPECT_EQ(firebaseSim.logLevel(), firebase::LogLevel::Error);
    e.prefs().SetInt("UseLogs", 1);
    // The preference is read on every call, so a second Initialize() picks up the change although
    // the first one has already run.
    FirebaseInitializer::Initialize(nullptr);
    EXPECT_EQ(firebaseSim.logLevel(), firebase::LogLevel::Info);
}

TEST_F(RemoteConfigTest, ASuccessfulFetchAppliesTheRecordToTheAdsManager) {
    AdsManagerSettings manager;
    AdsManagerSettings::SetLive(&manager);
    // The record sets every field of AdsRemoteSettings and adds one key that is not a field,
    // Unknown, which must not upset the reading.
    const std::string json =
        R"({"ShowInternetPopup":true,"ShowAllAds":false,"UseAdmobSDK":false,"UseAdmobAppopen":false,
            "UseMaxAppopen":false,"UseAdmobCollapsible":true,"DisableMaxOn2GBDevices":false,"NextInterstitialDelay":45,
            "BannerRefreshRate":20,"MRecRefreshRate":25,"HalfADCLOSE":true,"BannerCLOSE":true,"RectBannerCLOSE":true,
            "GamePlayAd":true,"Unknown":1})";
    firebaseSim.server().SetValue("AdsSettings", json);
    int fetchCompletes = 0;
    FirebaseRemote::AddFetchCompleteListener([&] { ++fetchCompletes; });
    StartFirebase();

    // The values are positional, in the order of the struct's fields, which is also the order of
    // the keys in the JSON. A new field has to be added at the same place here and in the copy
    // below.
    AdsRemoteSettings expected{true, false, false, false, false, true, false,
                               45,   20,    25,    true,  true,  true, true};
    ASSERT_TRUE(manager.m_Remote);
    EXPECT_EQ(*manager.m_Remote, expected);
    // The record is kept whole in m_Remote and also spread over the manager's own fields.
    // Collecting those fields in the same struct lets one comparison cover them all.
    AdsRemoteSettings copied{manager.ShowInternetPopup,
                             manager.ShowAllAds,
                             manager.UseAdmobSDK,
                             manager.UseAdmobAppopen,
                             manager.UseMaxAppopen,
                             manager.UseAdmobCollapsible,
                             manager.DisableMaxOn2GBDevices,
                             manager.NextInterstitialDelay,
                             manager.BannerRefreshRate,
                             manager.MRecRefreshRate,
                             manager.HalfADCLOSE,
                             manager.BannerCLOSE,
                             manager.RectBannerCLOSE,
                             manager.GamePlayAd};
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(fetchCompletes, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(FirebaseInitializer::hasInitialized);
    EXPECT_TRUE(firebaseSim.analytics().collectionEnabled());

    // The start's lines, in order, with the received text echoed after it was applied.
    std::vector<std::string> wanted = {
        "[Firebase] Initializing...",
        "[Firebase] Successfully initialized",
        "[Firebase] Analytics collection enabled",
        "Enabling firebase RemoteConfig",
        "RemoteConfig Fetching remote data...",
        "RemoteConfig data loaded and ready for use. Last fetch time 2025-01-01 00:00:00.",
        json,
    };
    auto texts = log.Texts();
    // Walks the log once and moves on in wanted only at a match, so other lines may stand in
    // between but the order is fixed. All seven found in order leave at equal to 7; a smaller
    // value is the index of the first line not found.
    size_t at = 0;
    for (const std::string& t : texts)
        if (at < wanted.size() && t == wanted[at]) ++at;
    EXPECT_EQ(at, wanted.size()) << "missing or out of order: " << (at < wanted.size() ? wanted[at] : "");
    EXPECT_EQ(firebaseSim.server().requests(), 1);
}

TEST_F(RemoteConfigTest, MissingEmptyOrBrokenAdsSettingsLeaveTheManagerAsItWas) {
    struct Case {
        const char* name;
        std::optional<std::string> value;  // none: the key is not on the server
        const char* why;
    };
    // The cut-off text fails in the parser, while [1,2] is valid JSON and fails only because it is
    // not an object. Each case must be reported with its own reason.
    const Case cases[] = {
        {"missing", std::nullopt, "missing"},
        {"empty", "", "empty"},
        {"not JSON", "{\"ShowAllAds\":fal", "not valid JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine fresh;
        ResetPackage();
        auto& sim = firebase::Simulation::Of(fresh);
        if (c.value) sim.server().SetValue("AdsSettings", *c.value);
        // A second key, so that the server has something to deliver even when AdsSettings is
        // missing.
        sim.server().SetValue("other", "1");
        AdsManagerSettings manager;
        // Two values set by hand that must come through every case, so that a partly applied
        // record would be noticed.
        manager.ShowAllAds = false;
        manager.NextInterstitialDelay = 99;
        AdsManagerSettings::SetLive(&manager);
        int fetchCompletes = 0;
        FirebaseRemote::AddFetchCompleteListener([&] { ++fetchCompletes; });
        // Capturing starts after the preparation, so the counts below cover only the start and the
        // fetch.
        engine::LogCapture capture;
        FirebaseInitializer::Initialize(nullptr);
        fresh.RunFrames(120);

        EXPECT_FALSE(manager.m_Remote);
        EXPECT_FALSE(manager.ShowAllAds);
        EXPECT_EQ(manager.NextInterstitialDelay, 99);
        // One error in all and the reason once: the same failure must not be reported at two
        // levels of the call.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(capture.Count(c.why), 1u);
        EXPECT_EQ(fetchCompletes, 1) << "the fetch itself succeeded";
        // The manager ends with this pass of the loop, so the static pointer must not keep its
        // address.
        AdsManagerSettings::SetLive(nullptr);
    }
}

TEST_F(RemoteConfigTest, AFailedOrThrottledFetchWritesOneErrorAndActivatesNothing) {
    for (auto outcome :
         {firebase::remote_config::FetchOutcome::Failure, firebase::remote_config::FetchOutcome::Throttled}) {
        engine::Engine fresh;
        ResetPackage();
        auto& sim = firebase::Simulation::Of(fresh);
        sim.server().outcome = outcome;
        // The server has 5 and the game 25, so the value looked up at the end tells which of them
        // answered.
        sim.server().SetValue("intvalue", "5");
        FirebaseRemote::AddOrUpdateValue("intvalue", 25);
        int fetchCompletes = 0;
        FirebaseRemote::AddFetchCompleteListener([&] { ++fetchCompletes; });
        engine::LogCapture capture;
        FirebaseInitializer::Initialize(nullptr);
        fresh.RunFrames(120);

        EXPECT_EQ(capture.Texts().size() > 0, true);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        // A throttled fetch is logged with the status Failure too, so one text serves both
        // outcomes.
        EXPECT_EQ(capture.Count("RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : Failure"),
                  1u);
        // Listeners hear only of a fetch that succeeded; in the broken-record cases above, by
        // contrast, they are still called.
        EXPECT_EQ(fetchCompletes, 0);
        auto v = FirebaseRemote::GetValueInteger("intvalue");
        EXPECT_EQ(v.Value(), 25) << "the registered default, not the server's value";
        EXPECT_EQ(v.Source(), FetchSource::DefaultValue);
    }
}

TEST_F(RemoteConfigTest, AfterTheStartTheServiceAnswersFirst) {
    FirebaseRemote::AddOrUpdateValue("intvalue", 25);
    FirebaseRemote::AddOrUpdateValue("big", 7);
    firebaseSim.server().SetValue("remote", "12");
    // This is 2 to the power of 32, beyond the largest 32-bit int, 2147483647. The 1st step
    // therefore fails and the default 7 answers.
    firebaseSim.server().SetValue("big", "4294967296");
    // Text that cannot be read as a boolean, and no default is registered for it, so both earlier
    // steps give nothing.
    firebaseSim.server().SetValue("flag", "maybe");
    StartFirebase();
    FirebaseRemote::AddOrUpdateValue("late", 3);  // after registration: only the defaults step sees it
    log.Clear();

    struct Case {
        const char* key;
        int value;
        FetchSource source;
        const char* line;
    };
    // Defaults registered before the start are handed to the service, which is why intvalue comes
    // from the 1st step with source DefaultValue. The service does not know late, yet it answers
    // with 0 and StaticValue, and that ends the lookup before the registered 3 is reached. A
    // default therefore has to be registered before the start to count.
    const Case cases[] = {
        {"remote", 12, FetchSource::RemoteValue,
         "[Firebase] 1st RemoteValue of key 'remote' is '12' with source 'RemoteValue'"},
        {"intvalue", 25, FetchSource::DefaultValue,
         "[Firebase] 1st RemoteValue of key 'intvalue' is '25' with source 'DefaultValue'"},
        {"late", 0, FetchSource::StaticValue,
         "[Firebase] 1st RemoteValue of key 'late' is '0' with source 'StaticValue'"},
        {"big", 7, FetchSource::DefaultValue,
         "[Firebase] 2nd RemoteValue of key 'big' is '7' with source 'DefaultValue'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto v = FirebaseRemote::GetValueInteger(c.key);
        EXPECT_EQ(v.Value(), c.value);
        EXPECT_EQ(v.Source(), c.source);
        EXPECT_TRUE(log.Contains(c.line));
    }
    // The 32-bit overflow: the failure line, the exception, then the default.
    auto texts = log.Texts();
    auto failed = std::find(texts.begin(), texts.end(), "[Firebase] 1st RemoteValue of key 'big' failed!");
    ASSERT_NE(failed, texts.end());
    // Checked before the next line of the log is read through failed + 1.
    ASSERT_NE(failed + 1, texts.end());
    // rfind() with position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ((failed + 1)->rfind("[Firebase] Exception > Message : ", 0), 0u);
    EXPECT_NE((failed + 1)->find("32-bit"), std::string::npos);

    log.Clear();
    auto b = FirebaseRemote::GetValueBoolean("flag");
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(b.Source(), FetchSource::RemoteValue) << "no default: the zero value";
    EXPECT_EQ(log.Count("failed!"), 1u);
    EXPECT_EQ(log.Count("3rd RemoteValue of key 'flag' is 'False'"), 1u);

    // The same key gave 12 from the service above. In the editor the 1st step is skipped, and as
    // remote has no local default the lookup ends at the 3rd step with 0.
    e.application().isEditor = true;
    log.Clear();
    EXPECT_EQ(FirebaseRemote::GetValueInteger("remote").Value(), 0) << "the editor skips the service";
    EXPECT_TRUE(log.Contains("3rd RemoteValue of key 'remote'"));
}

}  // namespace

namespace {

// The whole start runs on the SDK's worker and comes back through the platform queue; every run
// writes the same lines on the same frames.
TEST(FirebaseStartThreads, TheStartAndFetchRepeatFrameForFrame) {
    // One complete run from reset state with its own engine, returning each log line with the
    // number of its frame in front. A line that comes one frame later in another run therefore
    // makes the lists differ.
    auto run = [] {
        coinlume::FirebaseInitializer::Reset();
        coinlume::FirebaseRemote::Reset();
        engine::Engine e;
        auto& sim = firebase::Simulation::Of(e);
        sim.server().SetValue("AdsSettings", R"({"ShowAllAds":false})");
        // The 90 frames below have to cover this fetch time, since the record must have been
        // applied by the time the loop ends.
        sim.server().fetchSeconds = 0.35;
        coinlume::AdsManagerSettings manager;
        coinlume::AdsManagerSettings::SetLive(&manager);
        engine::LogCapture log;
        std::vector<std::string> lines;
        coinlume::FirebaseInitializer::Initialize([] {});
        for (int frame = 0; frame < 90; ++frame) {
            e.Tick();
            for (const std::string& t : log.Texts()) lines.push_back(std::to_string(frame) + " " + t);
            // Clearing after each frame makes sure that a line is collected once, under the frame
            // that wrote it.
            log.Clear();
        }
        // Shows that the record got all the way to the manager, so the runs are compared over a
        // whole start and fetch.
        EXPECT_FALSE(manager.ShowAllAds);
        coinlume::AdsManagerSettings::SetLive(nullptr);
        coinlume::FirebaseInitializer::Reset();
        return lines;
    };
    auto first = run();
    // Guards the comparison below, which would also hold between empty lists.
    EXPECT_GE(first.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run(), first);
}

}  // namespace
