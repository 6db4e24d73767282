#pragma once
// Frame step 1 of a windowed run: drains SDL's event queue into the engine's input and keeps the
// application's screen size current.
#include "engine/core/Engine.h"
#include "engine/platform/InputTranslator.h"

namespace engine {

class SdlWindow;

class PlatformSystem : public EngineSystem {
public:
    PlatformSystem(Engine& engine, SdlWindow& window);
    void PollInput() override;
    InputTranslator& translator() { return translator_; }

private:
    void UpdateScreenSize();
    Engine& engine_;
    SdlWindow& window_;
    InputTranslator translator_;
};

}  // namespace engine
