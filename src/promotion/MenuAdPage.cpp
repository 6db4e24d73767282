/*
 * Puts one random banner on a hidden panel, shows the panel after a delay and opens the banner's
 * link on request. The three public routines differ only in orientation and delay, and all go
 * through Show. Show has TakeEntry set the image and link before the wait, so a set without a
 * usable entry leaves the panel untouched.
 */
#include "promotion/MenuAdPage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/present/RectTransform.h"
#include "promotion/AdManager.h"
#include "promotion/PromoEntries.h"

namespace promotion {

void MenuAdPage::Awake() {
    instance = this;
    gameObject().SetActive(false);
}

void MenuAdPage::OnDestroy() {
    // A newer page may have claimed the pointer in its own Awake, so only its current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

engine::Routine MenuAdPage::LoadImg() {
    return Show(false, 3.f);
}

engine::Routine MenuAdPage::Loadland() {
    return Show(true, 3.f);
}

engine::Routine MenuAdPage::ShowAdInGamea() {
    return Show(false, 0.2f);
}

engine::Routine MenuAdPage::Show(bool landscape, float delay) {
    engine::Handle<MenuAdPage> self(this);
    AdManager* manager = AdManager::instance;
    if (!manager) co_return;
    bool taken = landscape ? TakeEntry(manager->LandList, manager->LandToList)
                           : TakeEntry(manager->MgImgList, manager->MgLinkToList);
    if (!taken) co_return;
    co_await engine::WaitForSeconds{delay};
    if (self) self->gameObject().SetActive(true);
}

bool MenuAdPage::TakeEntry(const std::vector<engine::Sprite>& images, const std::vector<std::string>& links) {
    int index = PickEntry(PromoRandom(engine()), images, links);
    if (index < 0) {
        engine::Log::Warning("promotion: the panel has no entry with an image and a link to show");
        return false;
    }
    const engine::Sprite& image = images[static_cast<size_t>(index)];
    url = links[static_cast<size_t>(index)];
    if (!MenuAdImg) return true;
    MenuAdImg->sprite = image;
    // The banner keeps its proportions inside the box the scene gave it.
    auto* rt = MenuAdImg->gameObject().GetComponent<engine::RectTransform>();
    // Captured once, because sizeDelta is overwritten below; reading it again would make each
    // banner's size the box for the next.
    if (rt && bannerBox.x <= 0.f) bannerBox = rt->sizeDelta;
    if (rt && bannerBox.x > 0.f && bannerBox.y > 0.f && image.rect.width > 0.f && image.rect.height > 0.f) {
        // The smaller ratio fits both sides: an 800x600 image in a 400x200 box gets min(0.5,
        // 0.333) and ends up about 267x200.
        float scale = std::min(bannerBox.x / image.rect.width, bannerBox.y / image.rect.height);
        rt->sizeDelta = {image.rect.width * scale, image.rect.height * scale};
    }
    return true;
}

void MenuAdPage::Openad() {
    OpenPromoLink(url);
}

void MenuAdPage::Close() {
    gameObject().SetActive(false);
}

}  // namespace promotion
