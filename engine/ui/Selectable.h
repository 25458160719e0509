#pragma once
// Selectable: the base of the widgets a player operates (Button, Toggle, Slider, InputField).
//
// A widget takes input only while its object is active in the hierarchy, the widget is enabled,
// `interactable` is set and no enabled CanvasGroup above it has interactable off. Code, the
// autoplay bot and taps (EventSystem::Tap) all go through the same checks.
//
// The EventSystem also tells a widget when a pointer is over it and when it is held down on it;
// the tint of the target graphic follows: disabled, else pressed (held down with the pointer on
// it), else highlighted (a pointer over it), else selected, else normal.
//
// Keyboard and gamepad navigation (driven by the EventSystem) moves the selection from widget to
// widget by direction: to the explicit neighbour the scene names, or else to the nearest widget
// that lies in that direction on screen and that a tap at its centre would reach (nothing drawn
// over it). A widget whose navigation mode is None is never reached that way and takes no
// Submit; HUD buttons meant for the pointer only use it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;
class Selectable;

// How a widget's selection moves on with the arrow keys, the d-pad or the left stick.
struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic; // Horizontal / Vertical: only moves along that axis
    // Explicit: the neighbour in each direction (a null one ends the move there).
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    void Reflect(Visitor& v);
};

// Tints of the target graphic per widget state (ColorTint transition).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;

    void Reflect(Visitor& v);
};

class Selectable : public Behaviour {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    // ---- Settings ----
    bool interactable = true;
    Ref<Graphic> targetGraphic; // defaults to a Graphic on the same object at Awake
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Navigation navigation;

    // Derived widgets list these through Selectable::Reflect, then their own fields.
    void Reflect(Visitor& v) override;

    // ---- State ----
    // `interactable` and every enabled canvas group above allows interaction.
    bool IsInteractable() const;
    // Active, enabled and interactable: input would reach the widget now.
    bool CanReceiveInput() const;
    bool IsSelected() const; // the current EventSystem has this object selected
    void Select();           // makes this object the current selection
    // Tint for the target graphic in the current state (white unless the transition is
    // ColorTint); the render backend multiplies it into the graphic's colour.
    Color CurrentTint() const;
    // The same, told whether the canvas groups above allow interaction (for callers that have
    // found the groups already).
    Color CurrentTint(bool groupsAllowInteraction) const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // ---- Navigation (EventSystem) ----
    // Whether navigation may select this widget now: it can take input and its mode is not None.
    bool IsNavigable() const;
    // The widget navigation moves to from here in `direction` (a unit axis direction, y up), or
    // nullptr when there is none.
    Selectable* FindSelectable(Vector2 direction) const;
    // The screen rectangle's centre (screen pixels for overlay canvases).
    Vector2 ScreenCentre() const;
    // On screen, and a tap at its centre would land on it (nothing drawn over it takes the tap).
    bool IsReachable() const;
    // A move while selected; true when the widget used it itself (a slider's value) and the
    // selection stays.
    virtual bool OnMove(Vector2 direction) { return false; }
    // Submit (Enter, the gamepad's A) while selected; true when it had an effect.
    virtual bool OnSubmit() { return false; }

    // ---- Pointer input (EventSystem::Tap) ----
    // Whether a tap on this object (or a child without its own handler) is handled here.
    virtual bool HandlesPointerClick() const { return false; }
    // The tap itself; returns whether it had an effect.
    virtual bool OnPointerClick(Vector2 screenPoint) { return false; }
    // A press held on this widget (EventSystem::PointerDown / PointerMove): where it went down,
    // and where it is dragged to while held. Only called while the widget can take input.
    virtual void OnPointerDown(Vector2 screenPoint) {}
    virtual void OnDrag(Vector2 screenPoint) {}

protected:
    Selectable() = default;
    void Awake() override;
    void OnDisable() override; // forgets the pointer over it and the press

private:
    friend class EventSystem;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

} // namespace engine
