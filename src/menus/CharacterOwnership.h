#pragma once
// Whether the player owns a character. Two records say so, each written as it always has been
// (saved games hold them): the character window's roster key ("True" under the roster name) and the
// shop's key (1 under the shop entry's name). A character bought in one screen is owned in the
// other too: it counts as owned when either record says so.
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace menus {

// `model` in the ModelIDs numbering; `shopKey` the shop entry's name for it (empty: no shop record).
bool IsCharacterOwned(const engine::PreferenceStore& prefs, int model, std::string_view shopKey);

}  // namespace menus
