#pragma once
// Stand-in for the Firebase App entry points: the dependency check and the SDK's log level.
#include <string_view>

#include "sdk/firebase/Task.h"

namespace firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view ToString(DependencyStatus status);

// The SDK's own verbosity; lines below the level are not written.
enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };
std::string_view ToString(LogLevel level);

class FirebaseApp {
public:
    // Main thread. Completes on the worker after the simulated check with Available or the reason the
    // SDK cannot run (Simulation::dependencyStatus).
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // Main thread.
    static void SetLogLevel(LogLevel level);
    static LogLevel GetLogLevel();
};

}  // namespace firebase
