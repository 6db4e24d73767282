/*
 * Writes the caption once at Start, from the stored mode and level, and hides it on request.
 */
#include "menus/LevelText.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/present/Text.h"
#include "play/ProgressKeys.h"

namespace menus {

void LevelText::Start() {
    if (!levelInfo) return;
    const engine::PreferenceStore& prefs = engine().prefs();
    // The stored level is a build index, so 5 is shown as level 4.
    if (play::IsOpenWorldMode(prefs))
        levelInfo->text = openWorldHeading;
    else
        levelInfo->text = fmt::format("LEVEL : {}", play::ReadLevelProgression(prefs) - 1);
}

void LevelText::DisableText() {
    if (levelInfo) levelInfo->gameObject().SetActive(false);
}

}  // namespace menus
