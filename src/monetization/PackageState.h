#pragma once
// The package's process-wide single instances (the main-thread dispatcher and invoker, Firebase's
// start-up, remote values and analytics, the placement name, the app-open guard), put back as a
// fresh start of the app has them: for a host that plays two sessions in one process, and tests.
namespace coinlume {

void ResetPackageState();

}  // namespace coinlume
