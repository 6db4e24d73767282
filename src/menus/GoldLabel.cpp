/*
 * Polls the stored balance and compares it with the last one written, so no other code has to
 * announce a change.
 */
#include "menus/GoldLabel.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/present/Text.h"
#include "play/ProgressKeys.h"

namespace menus {

void GoldLabel::Update() {
    if (!text) return;
    int gold = play::ReadGold(engine().prefs());
    if (gold == shown_) return;
    shown_ = gold;
    text->text = fmt::format("{}", gold);
}

}  // namespace menus
