/*
 * Filters trigger entries by the Player tag; a short or partly empty sound list is tolerated
 * before the object deactivates itself.
 */
#include "play/PlayerCheckPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/present/AudioSource.h"

namespace play {

void PlayerCheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    for (size_t k = 0; k < audio.size() && k < 2; ++k)
        if (audio[k]) audio[k]->Play();
    gameObject().SetActive(false);
}

}  // namespace play
