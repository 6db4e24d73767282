/*
 * Sorts SDL events by type and passes them on in two ways. Keys, pointers, pause and focus go to
 * the engine as each event is handled, while drag and wheel motion is summed in axisDelta_ and
 * wheel_ until EndFrame publishes it as axes and clears the sums. Fingers live in a fixed table of
 * slots that outlasts single events, so that a move or lift finds the pointer id its touch was
 * given. Positions leave here in pixels from the bottom-left corner, so SetScreen must follow the
 * drawable's size.
 */
#include "engine/platform/InputTranslator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

void InputTranslator::SetScreen(int widthPixels, int heightPixels, float pixelsPerPoint) {
    // Sizes and ratios that are not positive, as an empty window may give, become 1, so positions
    // stay finite.
    width_ = widthPixels > 0 ? widthPixels : 1;
    height_ = heightPixels > 0 ? heightPixels : 1;
    pixelsPerPoint_ = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
}

// height_ is in pixels, so y is scaled before it is subtracted: with a height of 720 and a ratio
// of 2, y = 100 becomes 720 - 200 = 520.
Vec2 InputTranslator::FromWindowPoints(int x, int y) const {
    // SDL counts from the top-left corner; the engine from the bottom-left.
    return {static_cast<float>(x) * pixelsPerPoint_,
            static_cast<float>(height_) - static_cast<float>(y) * pixelsPerPoint_};
}

// Clamping puts a touch reported beyond the edge on the edge; y = 0, the top, maps to height_.
Vec2 InputTranslator::FromNormalized(float x, float y) const {
    return {math::Clamp01(x) * static_cast<float>(width_),
            (1.f - math::Clamp01(y)) * static_cast<float>(height_)};
}

void InputTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also sends touches as mouse events marked SDL_TOUCH_MOUSEID. The finger events
            // already carry them, so letting these through would count one touch twice, as pointer
            // 0 and as a finger.
            if (!touchOnly_ && event.button.which != SDL_TOUCH_MOUSEID) HandleMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            if (!touchOnly_ && event.motion.which != SDL_TOUCH_MOUSEID) HandleMouseMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL:
            if (!touchOnly_ && event.wheel.which != SDL_TOUCH_MOUSEID)
                wheel_ += static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                             : event.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(event.tfinger);
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine_.QueueApplicationPause(true);
            // A phone may end a process in the background without giving it another frame.
            engine_.prefs().Save();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.QueueApplicationPause(false);
            break;
        case SDL_APP_LOWMEMORY:
            engine_.application().ReportLowMemory();
            break;
        case SDL_APP_TERMINATING:
            // The last moment the system gives: nothing after this returns is certain to run.
            engine_.prefs().Save();
            engine_.application().Quit();
            break;
        case SDL_QUIT:
            engine_.application().Quit();
            break;
        default:
            break;
    }
}

void InputTranslator::HandleKey(const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    // Auto-repeat sends more key-downs while a key is held: they keep it held but queue no new
    // press.
    bool fresh = down && !key.repeat;
    Input& input = engine_.input();
    auto press = [&](Key k) {
        if (fresh) input.QueueKeyDown(k);
        input.SetKeyHeld(k, down);
    };
    // Two keys share each direction (A and the left arrow, ...): the direction stays held until
    // both are up.
    auto direction = [&](Key k, unsigned bit) {
        // With A and the left arrow down the bits are 1 | 2 = 3; releasing A leaves 2, which still
        // meets Left's mask of 3, so Left stays held.
        directionKeys_ = down ? directionKeys_ | bit : directionKeys_ & ~bit;
        unsigned both = DirectionBits(k);
        if (fresh) input.QueueKeyDown(k);
        input.SetKeyHeld(k, (directionKeys_ & both) != 0);
    };
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            press(Key::Back);
            break;
        case SDLK_SPACE:
            press(Key::Jump);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            press(Key::Submit);
            break;
        case SDLK_a:
            direction(Key::Left, kLetterLeft);
            break;
        case SDLK_LEFT:
            direction(Key::Left, kArrowLeft);
            break;
        case SDLK_d:
            direction(Key::Right, kLetterRight);
            break;
        case SDLK_RIGHT:
            direction(Key::Right, kArrowRight);
            break;
        case SDLK_w:
            direction(Key::Up, kLetterUp);
            break;
        case SDLK_UP:
            direction(Key::Up, kArrowUp);
            break;
        case SDLK_s:
            direction(Key::Down, kLetterDown);
            break;
        case SDLK_DOWN:
            direction(Key::Down, kArrowDown);
            break;
        case SDLK_F9:
            press(Key::NetworkToggle);
            break;
        default:
            break;
    }
}

unsigned InputTranslator::DirectionBits(Key k) {
    switch (k) {
        case Key::Left:
            return kLetterLeft | kArrowLeft;
        case Key::Right:
            return kLetterRight | kArrowRight;
        case Key::Up:
            return kLetterUp | kArrowUp;
        case Key::Down:
            return kLetterDown | kArrowDown;
        default:
            return 0;
    }
}

void InputTranslator::HandleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag pairs each pause with one resume: a repeated minimise queues nothing, nor
            // does a shown or maximised event on a window that was not minimised.
            if (!minimized_) engine_.QueueApplicationPause(true);
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimized_) engine_.QueueApplicationPause(false);
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.QueueApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.QueueApplicationFocus(false);
            break;
        default:
            break;
    }
}

void InputTranslator::HandleMouseButton(const SDL_MouseButtonEvent& button) {
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (button.button == SDL_BUTTON_RIGHT) {
        // The right button makes no pointer events; it only decides whether motion feeds the axes.
        rightDrag_ = down;
        return;
    }
    // Dropping a state already known keeps pointer 0 alternating between Down and Up.
    if (button.button != SDL_BUTTON_LEFT || down == mouseDown_) return;
    mouseDown_ = down;
    engine_.input().QueuePointer(
        {0, down ? PointerPhase::Down : PointerPhase::Up, FromWindowPoints(button.x, button.y)});
}

void InputTranslator::HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
    // Without the left button held, the mouse sends no moves: pointer 0 exists only from Down to
    // Up.
    if (mouseDown_)
        engine_.input().QueuePointer({0, PointerPhase::Move, FromWindowPoints(motion.x, motion.y)});
    if (rightDrag_) {
        // Screen y grows downward in SDL; the axis grows upward.
        axisDelta_ +=
            Vec2(static_cast<float>(motion.xrel), -static_cast<float>(motion.yrel)) * pixelsPerPoint_;
    }
}

InputTranslator::Finger* InputTranslator::FindFinger(SDL_FingerID id) {
    // A freed slot keeps its old SDL id, so the id alone does not prove a match: pointerId must be
    // in use too.
    for (Finger& f : fingers_)
        if (f.pointerId >= 0 && f.id == id) return &f;
    return nullptr;
}

int InputTranslator::activeFingers() const {
    int n = 0;
    for (const Finger& f : fingers_) n += f.pointerId >= 0;
    return n;
}

void InputTranslator::HandleFinger(const SDL_TouchFingerEvent& finger) {
    Vec2 position = FromNormalized(finger.x, finger.y);
    Input& input = engine_.input();
    if (finger.type == SDL_FINGERDOWN) {
        // A second down for a finger already tracked would take another slot and pointer id.
        if (FindFinger(finger.fingerId)) return;
        // Lowest free pointer id from 1 up: 0 is the mouse.
        for (int pointerId = 1; pointerId <= kMaxFingers; ++pointerId) {
            bool used = false;
            for (const Finger& f : fingers_) used |= f.pointerId == pointerId;
            if (used) continue;
            // Id and slot are looked up separately, as a slot's index says nothing of its id.
            // There are as many slots as ids, so a free id means a free slot. If fingers 1 and 2
            // are down and 1 lifts, the next touch is 1 again.
            for (Finger& f : fingers_) {
                if (f.pointerId >= 0) continue;
                f = {finger.fingerId, pointerId, position};
                input.QueuePointer({pointerId, PointerPhase::Down, position});
                return;
            }
        }
        return;  // more fingers than we track: ignored
    }
    Finger* f = FindFinger(finger.fingerId);
    // A finger turned away when the table was full has no slot, so its moves and its lift end
    // here.
    if (!f) return;
    if (finger.type == SDL_FINGERUP) {
        // The Up needs the pointer id, so it is queued before the slot is freed.
        input.QueuePointer({f->pointerId, PointerPhase::Up, position});
        f->pointerId = -1;
        return;
    }
    Finger* other = nullptr;
    // Only exactly two fingers make a gesture; a third suspends it, though each finger still sends
    // its own moves.
    if (activeFingers() == 2)
        for (Finger& g : fingers_)
            if (g.pointerId >= 0 && &g != f) other = &g;
    Vec2 before = f->position;
    f->position = position;
    input.QueuePointer({f->pointerId, PointerPhase::Move, position});
    if (other) {
        // Each event moves one finger, so the centre shifts by half its step: two fingers dragged
        // 10 pixels together add 5 + 5 = 10.
        Vec2 centreBefore = (before + other->position) * 0.5f;
        Vec2 centreAfter = (position + other->position) * 0.5f;
        axisDelta_ += centreAfter - centreBefore;
        float spreadBefore = glm::length(before - other->position);
        float spreadAfter = glm::length(position - other->position);
        // EndFrame multiplies wheel_ by kWheelToAxis, so it is divided out here: 50 pixels wider
        // adds 50 * 0.02 = 1, which is published as 0.1.
        wheel_ += (spreadAfter - spreadBefore) * (kPinchToAxis / kWheelToAxis);
    }
}

void InputTranslator::EndFrame() {
    Input& input = engine_.input();
    // The axes are set even when nothing moved, so that last frame's value is replaced by 0. A
    // drag of 10 pixels gives 1.0.
    input.SetAxis("Mouse X", axisDelta_.x * kPixelToAxis);
    input.SetAxis("Mouse Y", axisDelta_.y * kPixelToAxis);
    input.SetAxis("Mouse ScrollWheel", wheel_ * kWheelToAxis);
    // Motion left in the sums would be published again next frame.
    axisDelta_ = Vec2(0.f);
    wheel_ = 0.f;
}

}  // namespace engine
