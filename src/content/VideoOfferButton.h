#pragma once
// Shows a panel's video button only while the ads package has a rewarded video loaded: a button
// that cannot play anything is not offered. Sits on the panel; checks every frame it is shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace content {

class VideoOfferButton : public engine::Component {
public:
    engine::Handle<engine::GameObject> button;

    void OnEnable() override { Update(); }
    void Update() override;
};

}  // namespace content
