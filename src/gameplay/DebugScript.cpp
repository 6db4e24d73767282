/*
 * Finds the runner and the label's text once in Start, then rewrites the text in each Update, so
 * references that are set or cleared later show up. Without a Text component it does nothing.
 */
#include "gameplay/DebugScript.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/Text.h"
#include "gameplay/PlayerScript.h"

namespace gameplay {

namespace {
template <class T>
std::string_view NameOf(const engine::Handle<T>& h) {
    // The returned view points into the object's own name, so it must be used before that object
    // goes away; Update formats it at once.
    if (!h) return "none";
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return h->name;
    else
        return h->gameObject().name;
}
}  // namespace

void DebugScript::Start() {
    player = engine().FindObjectOfType<PlayerScript>();
    text = gameObject().GetComponent<engine::Text>();
}

void DebugScript::Update() {
    if (!text) return;
    if (!player) {
        text->text = "none none none";
        return;
    }
    text->text = fmt::format("{} {} {}", NameOf(player->playerBody), NameOf(player->playerAnimator),
                             NameOf(player->playerRigidbody));
}

}  // namespace gameplay
