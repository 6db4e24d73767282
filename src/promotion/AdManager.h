#pragma once
// The promotion manager: the one instance that survives scene loads, holds the catalogue of the
// maker's other games in three sets (portrait more-games banners, icons, landscape banners) and,
// in its boot scene, loads the next scene after a delay. Entries pair by position: entry i of a
// set is image i (downloaded from image link i) with target link i.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/present/Sprite.h"

namespace promotion {

class AdManager : public engine::Component {
public:
    static inline AdManager* instance = nullptr;

    // Scene values. An empty NextSceneToload loads nothing (the manager then only holds the catalogue).
    std::string NextSceneToload;
    float timetoload = 3.f;
    bool IsMenuLoaded = false;
    bool IconLoaded = false;

    // The feed document's address (a setting; --promo-feed overrides it). Empty: the bundled
    // catalogue stays.
    std::string AllCommonUrl;

    std::vector<std::string> MgImgLinkList, MgLinkToList;
    std::vector<engine::Sprite> MgImgList;
    std::vector<std::string> IconLinkList, IconToList;
    std::vector<engine::Sprite> Iconlist;
    std::vector<std::string> LandLinkList, LandToList;
    std::vector<engine::Sprite> LandList;

    // Counts completed icon sets, so that surfaces showing an older icon can pick again.
    int iconSetVersion = 0;
    // The feed is fetched once per run, however often the menu is entered.
    bool feedRequested = false;

    static bool isWifi_OR_Data_Availble();
    void showBiGPromot();
    void showadPromo();
    engine::Routine OpenMenuScene(float waitTime, bool IsFromXml);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadNextScene(float delay);
};

}  // namespace promotion
