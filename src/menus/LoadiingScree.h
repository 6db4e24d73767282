#pragma once
// A loading screen that doubles as an ad slot: when it opens, a bar fills in 5 seconds, and then a
// level scene loads asynchronously (or, as a fake loading, a panel opens instead). It shows the
// loading-screen MREC until the bar passes 85 %, or asks for an app-open ad on the splash variant.
// Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/present/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace menus {

class LoadiingScree : public engine::Component {
public:
    static constexpr float kFillSeconds = 5.f;
    static constexpr float kAdPoint = 0.85f;  // the bar's fill at which the ad steps run
    static constexpr float kLoadDelay = 1.f;  // game seconds between a full bar and the load

    // --- Scene values ---
    engine::Handle<engine::Text> LoadingText;
    engine::Handle<engine::Image> LoadingImg;
    int currentLevelIndex = 0;  // build index to load
    bool SplashScreen = false;  // app-open ad instead of the MREC
    engine::Handle<engine::GameObject> setPanel;
    bool isFakeLoading = false;  // open setPanel instead of loading a scene
    bool isIntShow = false;
    std::string EventMessage;  // analytics event logged when the screen opens
    bool isLevels = false;     // take the level from the level selection grid

    // --- State ---
    bool ismedium = false;  // the MREC has been hidden at 85 % (this opening)

    // The scene this screen loads: the grid's choice for a level screen (the stored level while no
    // grid button was pressed), else currentLevelIndex.
    int SceneToLoad() const;
    engine::Routine LoadLevelAsync();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    bool show_ = false;     // the app-open request has been made (never reset)
    bool showInt_ = false;  // the interstitial step has run (this opening)
    int shownPercent_ = -1;
    engine::TweenId fill_ = 0;
};

}  // namespace menus
