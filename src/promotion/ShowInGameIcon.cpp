/*
 * On each activation, picks a catalogue entry, copies its sprite and link into the component and
 * shows the sprite; a tap later opens that stored link. If nothing can be shown, it deactivates
 * its own object and records why in hiddenForNoIcons.
 */
#include "promotion/ShowInGameIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "promotion/AdManager.h"
#include "promotion/PromoEntries.h"

namespace promotion {

void ShowInGameIcon::Awake() {
    spr = engine::Handle<engine::SpriteRenderer>(gameObject().GetComponent<engine::SpriteRenderer>());
    thisimage = engine::Handle<engine::Image>(gameObject().GetComponent<engine::Image>());
}

void ShowInGameIcon::OnEnable() {
    AdManager* manager = AdManager::instance;
    if (!manager || !manager->IconLoaded) {
        hiddenForNoIcons = true;
        gameObject().SetActive(false);
        return;
    }
    // A single index serves both lists, so an icon and its link must keep the same position; a
    // negative result means no usable entry.
    int index = PickEntry(PromoRandom(engine()), manager->Iconlist, manager->IconToList);
    if (index < 0) {
        // The set is marked ready yet has no usable entry (every download failed, say).
        engine::Log::Warning("promotion: no icon with an image and a link to show");
        hiddenForNoIcons = true;
        gameObject().SetActive(false);
        return;
    }
    // Cleared only once an entry is found, so the flag stays set through failed retries.
    hiddenForNoIcons = false;
    loadedsprite = manager->Iconlist[static_cast<size_t>(index)];
    loadedlink = manager->IconToList[static_cast<size_t>(index)];
    if (thisimage) thisimage->sprite = loadedsprite;
    if (spr) spr->sprite = loadedsprite;
    engine::Log::Info(loadedlink);
}

void ShowInGameIcon::OnButtonClick() {
    OpenPromoLink(loadedlink);
}

}  // namespace promotion
