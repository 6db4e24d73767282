/*
 * Looks up the ads manager in Start and initializes it, or logs an error when none exists.
 */
#include "content/AdsLabStarter.h"

#include "engine/core/Log.h"
#include "monetization/AdsManager.h"

namespace content {

void AdsLabStarter::Start() {
    if (coinlume::AdsManager* manager = coinlume::AdsManager::instance)
        manager->Initialize();
    else
        engine::Log::Error("ads-lab: no ads manager to start");
}

}  // namespace content
