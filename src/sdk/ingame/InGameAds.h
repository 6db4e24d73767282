#pragma once
// Stand-in for the in-game advertising SDK, which places ads on billboards inside the 3D scene and
// needs the camera that renders it. This one keeps the camera it is handed and logs its start; it
// shows nothing. One client per level controller; a new level hands it the level's camera again.
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace sdk::ingame {

class InGameAdsClient {
public:
    // The camera the SDK would draw its placements for (nullptr: none; logged at Initialize).
    void SetMainCamera(engine::Camera* camera) { camera_ = camera; }
    void Initialize() {
        ++initializations_;
        if (camera_)
            engine::Log::Info("in-game ads: initialized with camera '{}'", camera_->gameObject().name);
        else
            engine::Log::Warning("in-game ads: initialized without a camera; placements stay hidden");
    }

    engine::Camera* camera() const { return camera_.get(); }
    int initializations() const { return initializations_; }

private:
    engine::Handle<engine::Camera> camera_;
    int initializations_ = 0;
};

}  // namespace sdk::ingame
