#pragma once
// EventSystem: the scene's input router for the UI. It keeps the current selection (keyboard and
// pad navigation start from it) and turns a tap at a screen position into a click on the widget
// under it, through the same Click() path code and tests use. Presses, drags and the pointer
// hovering are routed too (a slider follows a finger; buttons show pressed and highlighted
// colours).
//
// `current()` is the first enabled EventSystem (a later one takes over when the first goes).
//
// Keyboard and gamepad, every frame while `sendNavigationEvents` is set:
//   move     the arrow keys (the d-pad presses them) and the left stick move the selection
//            (Selectable::FindSelectable); held, the move repeats after `repeatDelay` and then
//            every `repeatInterval` seconds of real time. With no selection that navigation can
//            use, a move selects `firstSelectedGameObject` when navigation can reach it, else
//            the top-most (then left-most) widget it can reach.
//   submit   "Submit" (Enter, the gamepad's A) submits the selected widget (a button clicks, a
//            toggle flips); a widget whose navigation mode is None takes no Submit.
//   shortcut a key press a KeyShortcut listens for clicks the top-most usable shortcut's button.
// None of this happens while a focused input field is selected or while keys are captured.
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class InputWorld;
class Graphic;
class KeyShortcut;
class Selectable;

class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    // ---- Settings ----
    Ref<GameObject> firstSelectedGameObject; // selected when the system starts
    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;
    float repeatDelay = 0.4f;     // seconds a held move waits before it repeats
    float repeatInterval = 0.15f; // seconds between repeats

    void Reflect(Visitor& v) override;

    // ---- Selection ----
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // ---- Pointer ----
    // Every shown raycast-target graphic under the screen point, top-most first (canvas sorting
    // order, then hierarchy order, later siblings on top).
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    Graphic* Raycast(Vector2 screenPoint) const; // the top-most, or nullptr
    bool IsPointerOverGameObject(Vector2 screenPoint) const { return Raycast(screenPoint); }
    // A tap: the top-most graphic under the point is hit; the nearest widget at or above it that
    // handles clicks gets the click (a button clicks, a toggle flips, a slider jumps to the
    // point) and becomes the selection; a tap on nothing clickable clears the selection. Returns
    // the object of the graphic hit, or nullptr. A disabled EventSystem ignores taps.
    GameObject* Tap(Vector2 screenPoint);
    // The widget a tap at the point would act on: the nearest click handler at or above the
    // top-most graphic hit (enabled or not), or nullptr; `hit` gets the graphic.
    Selectable* HandlerAt(Vector2 screenPoint, Graphic** hit = nullptr) const;

    // ---- Keys ----
    // Code that reads key presses itself (waiting for a key to bind) captures the keys; the
    // system ignores them until the end of the frame in which the capture is given back.
    void CaptureKeys(bool captured);
    bool keysCaptured() const;
    // Whether a shortcut clicked its button in this frame, so that later code answering the same
    // key (in LateUpdate) leaves the press alone.
    bool shortcutFiredThisFrame() const;
    // The frame's keyboard and gamepad handling (moves, Submit, shortcuts); Update runs it.
    void HandleKeys();

    // ---- Presses, drags and hovering (the window feeds them from the mouse and touches) ----
    // A pointer is an id (kMouse, or a finger's number). PointerDown presses the widget that a
    // tap at the point would reach, when it can take input; PointerMove drags the pressed widget
    // (or, with no press, moves the highlight of the mouse); PointerUp ends the press. The click
    // itself still comes through Tap, which the window sends when a press ends without a drag.
    static constexpr int kMouse = -1;
    void PointerDown(int pointer, Vector2 screenPoint);
    void PointerMove(int pointer, Vector2 screenPoint);
    void PointerUp(int pointer, Vector2 screenPoint);

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SetHovered(int pointer, Selectable* widget);
    struct Press {
        int pointer;
        Ref<Selectable> widget; // null once the press has ended on nothing
    };
    Press* PressOf(int pointer);
    Ref<GameObject> selected_;
    std::vector<Press> presses_;
    Ref<Selectable> hovered_; // under the mouse

    // Keyboard and gamepad.
    Vector2 ReadMove(const InputWorld& input);
    void Navigate(Vector2 direction);
    void FireShortcut(const InputWorld& input);
    // The key shortcuts on active objects, found again only when the engine's structure
    // version moves (a walk of every object each frame would cost more than the rest of the UI).
    std::vector<KeyShortcut*> shortcuts_;
    uint64_t shortcutsVersion_ = 0;
    bool shortcutsFound_ = false;
    bool captured_ = false;
    int captureEndFrame_ = -1;
    int shortcutFrame_ = -1;
    Vector2 heldMove_{0.f};
    float repeatIn_ = 0.f;
};

} // namespace engine
