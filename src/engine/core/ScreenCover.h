#pragma once
// Something that is not the game taking the whole screen and every touch and key, as a phone's
// full-screen ad is an activity of its own in front of the game's. While one covers the game the
// engine suspends the game under it, as the phone pauses the game's activity (Engine.h, "Suspended
// frames"); the SDK stand-ins register one each (sdk/common/FullScreenAdCover.h).
namespace engine {

class Input;

class ScreenCover {
public:
    virtual ~ScreenCover() = default;
    // Main thread, at the start of every frame: whether it is on screen now.
    virtual bool CoversGame() = 0;
    // Main thread, in a suspended frame: the frame's touches and keys, which go to it alone.
    virtual void TakeInput(const Input& input) = 0;
};

}  // namespace engine
