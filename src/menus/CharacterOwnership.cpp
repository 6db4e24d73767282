/*
 * Tests the roster record first and reads the shop record only when that one does not already
 * settle ownership.
 */
#include "menus/CharacterOwnership.h"

#include "engine/prefs/PreferenceStore.h"
#include "play/ProgressKeys.h"

namespace menus {

namespace {
constexpr int kShopOwned = 1;
}

bool IsCharacterOwned(const engine::PreferenceStore& prefs, int model, std::string_view shopKey) {
    // The range test guards the Roster index.
    if (model >= 0 && model < play::kCharacterCount &&
        play::IsRosterUnlocked(prefs, play::keys::Roster[static_cast<size_t>(model)]))
        return true;
    return !shopKey.empty() && play::ReadCount(prefs, shopKey, 0) == kShopOwned;
}

}  // namespace menus
