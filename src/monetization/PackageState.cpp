/*
 * Puts the package's class-wide state back by calling each part's own Reset; a new part with
 * static state needs its call added here.
 */
#include "monetization/PackageState.h"

#include "monetization/AnalyticsManager.h"
#include "monetization/AvoidAppOpen.h"
#include "monetization/MethodInvoker.h"
#include "monetization/ThreadDispatcher.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseInitializer.h"
#include "services/FirebaseRemote.h"

namespace coinlume {

void ResetPackageState() {
    // Posted events, and in the next call delayed actions, are dropped without running.
    ThreadDispatcher::Reset();
    MethodInvoker::Reset();
    FirebaseInitializer::Reset();
    FirebaseRemote::Reset();
    FirebaseAnalytics::Reset();
    AnalyticsManager::Reset();
    AvoidAppOpen::Reset();
}

}  // namespace coinlume
