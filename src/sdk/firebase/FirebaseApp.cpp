/*
 * Answers the dependency check and the log-level calls through the current engine's Simulation, so
 * nothing is stored here. The check reads its settings on the calling thread, then a worker job
 * logs the answer and completes the task, whose continuations are posted to the main thread. The
 * ToString functions turn enum values into fixed names.
 */
#include "sdk/firebase/FirebaseApp.h"

#include <fmt/format.h>

#include "sdk/firebase/Simulation.h"

namespace firebase {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return "Verbose";
        case LogLevel::Debug:
            return "Debug";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Assert:
            return "Assert";
    }
    return "Info";
}

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    Simulation& sim = Simulation::Current();
    TaskCompletionSource<DependencyStatus> source(sim.mainThread());
    // Copied now because settings are main-thread fields: a change to dependencyStatus while the
    // check is running affects the next check, not this one.
    DependencyStatus answer = sim.dependencyStatus;
    Simulation* simPtr = &sim;
    sim.worker().Schedule(sim.dependencyCheckSeconds, [source, answer, simPtr] {
        // Logged before SetResult, so the line is written before a continuation can be posted.
        simPtr->SdkLog(LogLevel::Info, fmt::format("dependency check: {}", ToString(answer)));
        source.SetResult(answer);
    });
    return source.task();
}

void FirebaseApp::SetLogLevel(LogLevel level) {
    Simulation::Current().SetLogLevel(level);
}

LogLevel FirebaseApp::GetLogLevel() {
    return Simulation::Current().logLevel();
}

}  // namespace firebase
