/*
 * Polls the stored gold balance each frame and copies it into the text, writes the chosen play
 * mode to the preferences, and passes ad calls to the ads manager when one exists.
 */
#include "menus/MainMenuManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Text.h"
#include "monetization/AdsManager.h"
#include "play/ProgressKeys.h"

namespace menus {

void MainMenuManager::Start() {
    if (coinlume::AdsManager* ads = coinlume::AdsManager::instance) ads->ShowAdaptiveBannerHalf();
}

void MainMenuManager::Update() {
    if (!coinText) return;
    int gold = play::ReadGold(engine().prefs());
    // shownGold_ starts at -1, so a first balance of 0 still differs from it and is written.
    if (gold == shownGold_) return;
    shownGold_ = gold;
    coinText->text = fmt::format("{}", gold);
}

void MainMenuManager::SelectMode(int i) {
    engine().prefs().SetInt(play::keys::ModeIs, i == 1 ? play::modes::OpenWorld : play::modes::RooftopRace);
}

void MainMenuManager::ShowIntestitial() {
    if (coinlume::AdsManager* ads = coinlume::AdsManager::instance) ads->ShowAdmobInterstitial();
}

void MainMenuManager::ExitGame() {
    engine().application().Quit();
}

}  // namespace menus
