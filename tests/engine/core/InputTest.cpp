// Pointers by id across frames, and keys pressed for one frame versus held.
#include "engine/core/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;
using engine::PointerPhase;
using engine::Vec2;

// GetMouseButton takes the same ids as PointerPosition. A pointer that is not down reads as
// position zero, which a finger at the origin would give too, so only GetMouseButton tells the two
// apart.
TEST(InputTest, EachPointerKeepsItsOwnPositionUntilItIsUp) {
    Input input;
    input.QueuePointer({3, PointerPhase::Down, Vec2(10, 20)});
    input.QueuePointer({5, PointerPhase::Down, Vec2(30, 40)});
    EXPECT_EQ(input.touchCount(), 0);  // queued input waits for the frame
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.PointerPosition(3), Vec2(10, 20));
    EXPECT_EQ(input.PointerPosition(5), Vec2(30, 40));
    EXPECT_EQ(input.PointerPosition(4), Vec2(0.f));  // never down
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButton(3));
    EXPECT_EQ(input.pointerEvents().size(), 2u);

    input.QueuePointer({3, PointerPhase::Move, Vec2(11, 21)});
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(3), Vec2(11, 21));
    EXPECT_EQ(input.PointerPosition(5), Vec2(30, 40));  // a still finger stays where it was
    ASSERT_EQ(input.pointerEvents().size(), 1u);        // the events are this frame's only

    input.QueuePointer({5, PointerPhase::Up, Vec2(31, 41)});
    input.QueuePointer({0, PointerPhase::Down, Vec2(1, 2)});
    input.BeginFrame();
    // Pointer 5 left and pointer 0 joined while 3 stayed down, so the count is still two. The
    // position sent with the Up is not kept for later reads.
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.PointerPosition(5), Vec2(0.f));  // up: no longer down
    EXPECT_FALSE(input.GetMouseButton(5));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.PointerPosition(0), Vec2(1, 2));

    // A frame with nothing queued empties the event list but leaves the pointers that are down.
    input.BeginFrame();
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_EQ(input.touchCount(), 2);
}

// A queued press shows in both GetKeyDown and GetKey for one frame. A held key shows only in
// GetKey, not as a press.
TEST(InputTest, AKeyDownLastsOneFrameAndAHeldKeyUntilReleased) {
    Input input;
    input.QueueKeyDown(Key::Jump);
    input.SetKeyHeld(Key::Left, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Jump));
    EXPECT_TRUE(input.GetKey(Key::Jump));
    EXPECT_FALSE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Left));
    EXPECT_FALSE(input.GetKey(Key::Right));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Jump));
    EXPECT_FALSE(input.GetKey(Key::Jump));
    EXPECT_TRUE(input.GetKey(Key::Left));
    // Releasing takes effect at once, without a BeginFrame. The axis below is likewise readable as
    // soon as it is set, and one never set reads zero.
    input.SetKeyHeld(Key::Left, false);
    EXPECT_FALSE(input.GetKey(Key::Left));

    input.SetAxis("Mouse ScrollWheel", 0.5f);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.5f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.f);
}

// Holding is a state, not a count: two holds are undone by one release.
TEST(InputTest, HoldingTwiceStaysHeldAndReleasingAKeyNeverHeldChangesNothing) {
    Input input;
    input.SetKeyHeld(Key::Right, false);
    EXPECT_FALSE(input.GetKey(Key::Right));
    input.SetKeyHeld(Key::Up, true);
    input.SetKeyHeld(Key::Up, true);
    EXPECT_TRUE(input.GetKey(Key::Up));
    input.SetKeyHeld(Key::Up, false);
    EXPECT_FALSE(input.GetKey(Key::Up));
}

}  // namespace
