#pragma once
// The tunable parts of a simulated session: how the player behaves and where the report's rules
// draw their lines. Defaults are what `parkour --help` lists.
namespace app {

struct PlayerRates {
    double thinkMinSeconds = 0.8, thinkMaxSeconds = 2.5;  // between seeing a screen and tapping
    double failPerLevel = 0.3;                            // a race where the player falls once
    double reviveWithVideo = 0.7;                         // after a fall: the video rather than giving up
    double zoneVideo = 0.3;                               // a zone's (or the shop's) video offer taken
    double closeEarly = 0.1;                              // a full-screen ad closed before its end
    double backgroundPerMinute = 0.5;                     // trips to the background
    double backgroundMinSeconds = 3.0, backgroundMaxSeconds = 50.0;
    double buyCharacter = 1.0;     // a character bought when the shop has one the gold pays for
    double menuAfterLevel = 0.25;  // after a level: back to the menu (and its shop) rather than on
    double skill = 0.5;            // how well it steers in a race (as the autoplay bot's skill)
    int startLevel = 1;  // the next level when the session begins (those before it won in earlier sessions)
};

struct SessionRules {
    double interstitialAfterAppOpenSeconds = 20.0;  // an interstitial this soon after an app-open ad
    double bannerHiddenSeconds = 10.0;              // a wished-for banner or MREC off screen this long
    double rewardWaitSeconds = 3.0;                 // a watched rewarded ad must pay within this
};

}  // namespace app
