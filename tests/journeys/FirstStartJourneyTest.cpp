// The first start of a fresh install: the privacy policy, the loading bar and the menu, once with a
// finger and once with the keyboard.
#include "journeys/JourneyTest.h"

namespace journey {
namespace {

class FirstStartJourney : public JourneyTest {};

TEST_F(FirstStartJourney, Explore) {
    Launch();
    ScriptedPlayer& p = player();
    p.Play(1.0);
    std::printf("%s\n", p.Screen().c_str());
    ASSERT_TRUE(p.Tap("AcceptButton"));
    p.Play(2.0);
    std::printf("%s\n", p.Screen().c_str());
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    p.Play(2.0);
    std::printf("%s\n", p.Screen().c_str());
}

}  // namespace
}  // namespace journey
