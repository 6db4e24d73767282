#pragma once
// Fits its RectTransform to the screen minus the application's safe-area insets (a notch, rounded
// corners), as a phone game's control root does: buttons and touch areas go below it, full-screen
// backgrounds beside it. The parent must cover the whole screen (the root canvas, or a stretched
// child of it): the anchors are set to the safe area's fractions of the screen. It follows changes
// of the screen size and of the insets every frame.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/present/Rect.h"

namespace engine {

class RectTransform;

class SafeArea : public Component {
public:
    // A stretched object with a SafeArea, made under `parent`.
    static RectTransform& Create(Engine& engine, Transform& parent, std::string name = "SafeArea");

    // The screen minus the insets, in pixels (origin bottom-left). Insets that are negative or not
    // finite count as 0; insets that leave less than a pixel are cut back so that one remains.
    static Rect ScreenSafeRect(const Application& app);

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    // Sets the anchors from the current screen and insets (cheap when nothing has changed).
    void Apply();

private:
    int width_ = -1, height_ = -1;
    SafeAreaInsets insets_{-1.f, -1.f, -1.f, -1.f};
};

}  // namespace engine
