#pragma once
// The one T (an engine system) of an engine, created on first use and owned by the engine, so it
// goes with the engine. Main thread, outside an engine system's step (it may add a system).
#include <memory>

#include "engine/core/Engine.h"

namespace sdk {

template <class T>
T& EngineOwned(engine::Engine& engine) {
    if (T* existing = engine.GetSystem<T>()) return *existing;
    auto created = std::make_unique<T>(engine);
    T& ref = *created;
    engine.AddSystem(std::move(created));
    return ref;
}

}  // namespace sdk
