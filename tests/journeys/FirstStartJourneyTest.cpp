// The first start of a fresh install: the privacy policy, the loading bar and the menu, once with a
// finger and once with the keyboard; and the no-internet popup while the network is gone.
#include "journeys/JourneyTest.h"

namespace journey {
namespace {

class FirstStartJourney : public JourneyTest {};

TEST_F(FirstStartJourney, ThePolicyAcceptedByTapThenTheLoadingBarThenTheMenu) {
    Launch();
    ScriptedPlayer& p = player();
    ASSERT_TRUE(p.WaitForText("Privacy Policy"));
    ASSERT_TRUE(p.Tap("AcceptButton"));
    ASSERT_TRUE(p.WaitForText("Loading"));
    EXPECT_FALSE(p.Sees("AcceptButton")) << "the policy panel closes; " << p.Screen();
    ASSERT_TRUE(p.WaitForScene("MainMenu", 20.0));
    ASSERT_TRUE(p.WaitForControl("PlayButton"));
    // The acceptance is kept: the next start goes straight to the loading bar.
    Launch();
    ASSERT_TRUE(player().WaitForText("Loading"));
    EXPECT_FALSE(player().Sees("AcceptButton")) << player().Screen();
    ASSERT_TRUE(player().WaitForScene("MainMenu", 20.0));
}

TEST_F(FirstStartJourney, ThePolicyAcceptedByKeysThenTheLoadingBarThenTheMenu) {
    Launch();
    ScriptedPlayer& p = player();
    ASSERT_TRUE(p.WaitForControl("AcceptButton"));
    // The focus bar to Accept, then Enter.
    ASSERT_TRUE(p.WaitFor(
        "Enter to accept the policy",
        [&] {
            p.Press(engine::Key::Down);
            p.Press(engine::Key::Submit);
            return !p.Sees("AcceptButton");
        },
        10.0));
    ASSERT_TRUE(p.WaitForScene("MainMenu", 20.0));
    p.Press(engine::Key::Submit);
    ASSERT_TRUE(p.WaitFor("a level after Enter on PLAY", [&] { return e().activeScene().name == "Level1"; }));
}

TEST_F(FirstStartJourney, OfflineTheNoInternetPopupThenTheConnectionBack) {
    Launch({.offline = false,
            .remoteConfig = R"({"AdsSettings": "{\"ShowInternetPopup\": true}"})",
            .networkKey = true});
    ScriptedPlayer& p = player();
    ASSERT_TRUE(ToMenu());
    // The network goes (F9 on the desktop), and the popup stops the game.
    p.Press(engine::Key::NetworkToggle);
    ASSERT_TRUE(p.WaitForControl("RetryButton", 20.0));
    EXPECT_TRUE(p.Reads("Internet") || p.Reads("internet")) << p.Screen();
    ASSERT_TRUE(p.Tap("RetryButton"));
    ASSERT_TRUE(p.WaitForText("No Internet Connection!", 5.0));
    // Back: the popup goes and the menu answers again.
    p.Press(engine::Key::NetworkToggle);
    ASSERT_TRUE(p.WaitFor(
        "the popup gone", [&] { return !p.Sees("RetryButton"); }, 20.0));
    ASSERT_TRUE(p.WaitForControl("PlayButton"));
}

}  // namespace
}  // namespace journey
