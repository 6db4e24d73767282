/*
 * Enabling the object sets its Animator's "In" trigger; without an Animator nothing happens.
 */
#include "content/WindowOpener.h"

#include "engine/core/GameObject.h"
#include "engine/present/Animator.h"

namespace content {

void WindowOpener::OnEnable() {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("In");
}

}  // namespace content
