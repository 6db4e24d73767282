/*
 * Passes window events to the input translator and copies the window's drawable size to the
 * translator and the application. The size is set at construction and again on each size event,
 * before that same event is translated.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/platform/SdlLibrary.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

PlatformSystem::PlatformSystem(Engine& engine, SdlWindow& window)
    : engine_(engine), window_(window), translator_(engine) {
    UpdateScreenSize();
}

void PlatformSystem::UpdateScreenSize() {
    int pixelsW = window_.drawableWidth(), pixelsH = window_.drawableHeight();
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_.handle(), &pointsW, &pointsH);
    // Pixels per point: 2560 pixels across 1280 points give 2. A width of 0 points falls back to 1
    // instead of dividing by zero.
    float ratio = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.f;
    translator_.SetScreen(pixelsW, pixelsH, ratio);
    engine_.application().screenWidth = pixelsW;
    engine_.application().screenHeight = pixelsH;
}

void PlatformSystem::PollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateScreenSize();
        translator_.Handle(event);
    }
    translator_.EndFrame();
}

}  // namespace engine
