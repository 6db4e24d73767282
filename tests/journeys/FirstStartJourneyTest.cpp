// The first start of a fresh install: the privacy policy, the loading bar and the menu, once with a
// finger and once with the keyboard.
#include "journeys/JourneyTest.h"

namespace journey {
namespace {

class FirstStartJourney : public JourneyTest {};

TEST_F(FirstStartJourney, Explore) {
    Launch();
    ScriptedPlayer& p = player();
    ASSERT_TRUE(p.TapWhenShown("AcceptButton"));
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    p.Play(1.0);
    ASSERT_TRUE(p.Tap("PlayButton"));
    p.Play(3.0);
    std::printf("A %s\n", p.Screen().c_str());
    p.Play(3.0);
    std::printf("B %s\n", p.Screen().c_str());
}

}  // namespace
}  // namespace journey
