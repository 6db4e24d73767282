/*
 * Copies usable icon and link pairs from the ad manager into the panel's slots, and polls a
 * version number so that this is done again only when the icon set changes. Fill sets a slot's
 * link together with its visibility, and OpenSlot reads that link at the tap.
 */
#include "promotion/MoreGamesPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "promotion/AdManager.h"
#include "promotion/CP_AD.h"
#include "promotion/ShowInGameIcon.h"

namespace promotion {

void MoreGamesPanel::Start() {
    Fill();
}

void MoreGamesPanel::Update() {
    AdManager* manager = AdManager::instance;
    if (!manager || manager->iconSetVersion == shownVersion_) return;
    Fill();
    // In-game icons pick on activation; a new set means a new pick.
    for (ShowInGameIcon* icon : engine().FindObjectsOfType<ShowInGameIcon>(/*includeInactive=*/true)) {
        // An inactive icon is woken only if it hid itself for want of icons.
        if (!icon->gameObject().activeSelf() && !icon->hiddenForNoIcons) continue;  // hidden by its screen
        icon->gameObject().SetActive(false);
        icon->gameObject().SetActive(true);
    }
}

void MoreGamesPanel::Fill() {
    AdManager* manager = AdManager::instance;
    // Recorded even when the icons are not loaded, so a later set is noticed only by a changed
    // version.
    shownVersion_ = manager ? manager->iconSetVersion : -1;
    size_t next = 0;
    if (manager && manager->IconLoaded) {
        size_t paired = std::min(manager->Iconlist.size(), manager->IconToList.size());
        for (size_t i = 0; i < paired && next < slots.size(); ++i) {
            if (manager->Iconlist[i].texture.empty() || manager->IconToList[i].empty()) continue;
            // Only usable entries advance next, so no gaps appear: usable entries 0 and 2 land in
            // slots 0 and 1.
            Slot& slot = slots[next++];
            if (slot.image) slot.image->sprite = manager->Iconlist[i];
            slot.link = manager->IconToList[i];
            if (slot.object) slot.object->SetActive(true);
        }
    }
    for (; next < slots.size(); ++next) {
        slots[next].link.clear();
        if (slots[next].object) slots[next].object->SetActive(false);
    }
}

void MoreGamesPanel::OpenSlot(size_t i) {
    if (i >= slots.size() || slots[i].link.empty()) return;
    if (auto* handler = gameObject().GetComponent<CP_AD>()) handler->CP_Open(slots[i].link);
}

}  // namespace promotion
