#pragma once
// EventSystem: the scene's input router for the UI. It keeps the current selection (keyboard and
// pad navigation start from it) and turns a tap at a screen position into a click on the widget
// under it, through the same Click() path code and tests use. Presses, drags and the pointer
// hovering are routed too (a slider follows a finger; buttons show pressed and highlighted
// colours).
//
// `current()` is the first enabled EventSystem (a later one takes over when the first goes).
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Graphic;
class Selectable;

class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    // ---- Settings ----
    Ref<GameObject> firstSelectedGameObject; // selected when the system starts
    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;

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
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // The widget a tap at the point reaches (the nearest handler at or above the top-most
    // graphic hit), or null; `hit` gets the graphic.
    Selectable* HandlerAt(Vector2 screenPoint, Graphic** hit = nullptr) const;
    void SetHovered(int pointer, Selectable* widget);
    struct Press {
        int pointer;
        Ref<Selectable> widget; // null once the press has ended on nothing
    };
    Press* PressOf(int pointer);
    Ref<GameObject> selected_;
    std::vector<Press> presses_;
    Ref<Selectable> hovered_; // under the mouse
};

} // namespace engine
