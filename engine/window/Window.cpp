/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds SDL's events to the engine's input
 * and UI, and saves captured frames as PNG. Open builds the shared Impl step by step and hands it
 * to the Window, which passes the same Impl on to the render backend. PumpEvents is meant to be
 * called again and again: it applies the cursor state, empties the event queue and returns false
 * once closing was asked for. What must last between calls, such as the open pads, the held
 * triggers and the start of a click, lives in the Impl.
 */
#include "engine/window/Window.h"

#include <png.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/core/GameObject.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputWorld.h"
#include "engine/input/KeyBindings.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/window/WindowImpl.h"

namespace engine {

namespace {

// Gives KeyCode::None for a key without a counterpart, which PumpEvents then ignores. Upper-case
// letters are left out of the direct range, as SDL names letter keys by their lower-case code.
KeyCode KeyOf(SDL_Keycode k) {
    // Printable keys and the ASCII controls share their codes with KeyCode.
    if (k >= 8 && k < 128 && !(k >= 'A' && k <= 'Z')) return KeyCode(k);
    switch (k) {
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_CAPSLOCK:
        return KeyCode::CapsLock;
    case SDLK_NUMLOCKCLEAR:
        return KeyCode::Numlock;
    case SDLK_SCROLLLOCK:
        return KeyCode::ScrollLock;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS:
        return KeyCode::KeypadEquals;
    default:
        break;
    }
    // These ranges are mapped by offset, so F1 to F12 and Keypad1 to Keypad9 must stay consecutive
    // in KeyCode: SDLK_KP_3 is two past SDLK_KP_1 and becomes Keypad1 + 2. SDL puts keypad 0 after
    // 9, hence its own test.
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    return KeyCode::None;
}

// SDL counts left, middle, right, while the engine wants left 0, right 1, middle 2. The -1 for an
// unknown button must be filtered out by the caller.
int MouseButtonOf(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

// The gamepad's buttons press the keys bound to the game's controls: A jumps, B picks up, X
// reloads, Y throws a grenade, the left shoulder sprints, the right trigger fires, the left trigger
// aims, Start and Back press Escape (pause, and back in menus) and the d-pad steps like the arrow
// keys (menu navigation). Each button also presses its own JoystickButton key: menus take A and B
// as "Submit" and "Cancel".
KeyCode KeyOfPadButton(Uint8 button) {
    // Bindings are looked up on each call, so nothing has to be refreshed here when the player
    // changes them. A button without a case has no key in play but still presses its
    // JoystickButton key in PumpEvents.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyBindings::Get("Jump");
    case SDL_CONTROLLER_BUTTON_B:
        return KeyBindings::Get("PickUp");
    case SDL_CONTROLLER_BUTTON_X:
        return KeyBindings::Get("Reload");
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyBindings::Get("Grenade");
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return KeyBindings::Get("Sprint");
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::RightArrow;
    default:
        return KeyCode::None;
    }
}

// SDL's axis value (-32768..32767, y down) as the engine's stick axis (y up).
void FeedPadAxis(Uint8 axis, Sint16 raw, bool& fireHeld, bool& aimHeld) {
    // Full deflection to the positive side gives exactly 1; the lowest raw value, -32768, ends a
    // hair below -1.
    const float v = float(raw) / 32767.f;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        InputDevice::SetStickAxis(0, v);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        InputDevice::SetStickAxis(1, -v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        InputDevice::SetStickAxis(2, v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        InputDevice::SetStickAxis(3, -v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const bool right = axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // The trigger's analogue value is passed on as axis 4 or 5 in addition to the key press
        // derived from it below.
        InputDevice::SetStickAxis(right ? 5 : 4, v);
        bool& held = right ? fireHeld : aimHeld;
        const KeyCode key = right ? KeyCode::LeftControl : KeyCode::LeftAlt; // Fire1 / Fire2
        // Pressing and releasing use different limits so that a trigger resting near one of them
        // does not flicker. A pull through 0.6, 0.4 and 0.2 presses at 0.6, stays held at 0.4 and
        // releases at 0.2. The held flag also keeps one pull from pressing the key again with
        // every axis event.
        if (!held && v > 0.5f) {
            held = true;
            InputDevice::PressKey(key);
        } else if (held && v < 0.3f) {
            held = false;
            InputDevice::ReleaseKey(key);
        }
        break;
    }
    default:
        break;
    }
}

// The input field that typed text goes to, or null when there is no event system, nothing is
// selected, the selection is no input field, or the field does not have the focus.
InputField* FocusedField() {
    EventSystem* es = EventSystem::current();
    GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    InputField* field = go ? go->GetComponent<InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

} // namespace

// Also runs when Open gives up halfway, so the context and the window may still be null. The
// context goes before the window it was made for.
Window::Impl::~Impl() {
    for (SDL_GameController* pad : pads)
        SDL_GameControllerClose(pad);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // The video system and the OpenGL library stay up for the process (see Open).
}

// Takes y from the bottom, while the rows are stored from the top, hence the flip: in a capture 10
// wide and 4 high, pixel (2, 0) is in row 3 and starts at byte (3 * 10 + 2) * 4 = 128. Outside the
// picture, or without one, the result is the clear colour.
Color Capture::Pixel(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

Window::Window(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

// Returns null and fills `error` when a step fails; whatever was made by then is released with the
// Impl. On success the new context is current on the calling thread.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // Touches arrive as touches, not also as a second, synthetic mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Tried once per process. The outcome is kept, so after a failed first start later calls fail
    // too without trying again.
    static const bool videoUp =
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!videoUp) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // The OpenGL library is loaded once and stays for the process: windows opened later (a new
    // window after a resolution change, the next test) do not reload the driver.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded) {
        error = std::string("cannot load OpenGL: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_shared<Impl>();
    impl->settings = settings;
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // With high DPI allowed, the drawable can have more pixels than the window has units;
    // drawableWidth and drawableHeight give the pixels, while the mouse events count in window
    // units.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Epoxy encodes the version as major * 10 + minor, so 3.3 is 33. It asks the current context,
    // so this check can only follow the context's creation.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) +
                ", 3.3 is needed";
        return nullptr;
    }
    // TTF_Init counts its calls, so it is skipped when the font library is already up, for
    // instance because of an earlier window.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

std::unique_ptr<RenderBackend> Window::CreateRenderBackend() {
    return MakeGlRenderBackend(impl_);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

std::uint32_t Window::windowId() const {
    return SDL_GetWindowID(impl_->window);
}

// Only raises a flag in the Impl; no pixels are read here, so lastCapture does not change by this
// call itself.
void Window::CaptureNextFrame() {
    impl_->captureRequested = true;
}

// The reference points into the Impl: copy the capture to keep it beyond the window's life or past
// a later frame.
const Capture& Window::lastCapture() const {
    return impl_->capture;
}

namespace {
// The events of a watched window: closing and resizing only; the pointer stays free.
bool PumpWindowEvents(SDL_Window* window, const WindowSettings& settings) {
    // Undone on every call, so a lock or a grab set elsewhere does not last beyond the next pump.
    if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowGrab(window, SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    bool open = true;
    SDL_Event e;
    // The queue is emptied completely even after a request to close. Keyboard, mouse, touch and
    // pad events are taken out as well and dropped.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            open = false;
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !settings.fixedScreen())
                Screen::ReportWindowSize(e.window.data1, e.window.data2);
        }
    }
    return open;
}
} // namespace

// Without player input the window is only watched, and none of the input handling below runs.
// Otherwise the cursor state is applied first, because the mouse cases below ask SDL whether
// relative mode is on.
bool Window::PumpEvents() {
    if (!impl_->settings.playerInput) return PumpWindowEvents(impl_->window, impl_->settings);
    InputWorld& input = InputWorld::Current();
    // The cursor follows the lock state and visibility the game asks for.
    const bool locked = input.cursorLockState == CursorLockMode::Locked;
    // Relative mode is switched only when it differs from what is wanted, not on every call.
    if (bool(SDL_GetRelativeMouseMode()) != locked)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    // Any lock state other than None keeps the pointer inside the window; Locked also hides it,
    // whatever cursorVisible says.
    SDL_SetWindowGrab(impl_->window,
                      input.cursorLockState != CursorLockMode::None ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(input.cursorVisible && !locked ? SDL_ENABLE : SDL_DISABLE);

    // Mouse events come in window units, which may differ from the screen's pixels. In an 800 x
    // 600 window showing a 1600 x 1200 screen, (100, 50) becomes (200, 1100). The lower bound of 1
    // keeps a window of size zero from dividing by zero.
    int winW = 1, winH = 1;
    SDL_GetWindowSize(impl_->window, &winW, &winH);
    // Window coordinates (top-left origin) to screen pixels (bottom-left origin).
    auto toScreen = [&](float x, float y) {
        const float sx = float(Screen::width()) / float(std::max(winW, 1));
        const float sy = float(Screen::height()) / float(std::max(winH, 1));
        return Vector2(x * sx, (float(winH) - y) * sy);
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            // A fixed screen keeps its size and the window merely shows it scaled. Leaving the
            // window is passed on only while no left press is under way, so a drag across the edge
            // keeps its last position.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (!impl_->settings.fixedScreen())
                    Screen::ReportWindowSize(e.window.data1, e.window.data2);
                // toScreen holds these by reference, so events queued behind the resize are
                // already converted with the new size.
                winW = e.window.data1;
                winH = e.window.data2;
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE && !impl_->pressed) {
                // The pointer left the window: nothing stays highlighted under it.
                if (EventSystem* es = EventSystem::current())
                    es->PointerMove(EventSystem::kMouse, {-1e6f, -1e6f});
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons let go while another window has the focus are not reported here
                // and would otherwise stay pressed.
                InputDevice::ReleaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                open = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key down must not count as pressing it again, so repeats stop here. Only
            // Backspace passes its repeats on, to the focused input field.
            if (e.key.repeat) {
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    if (InputField* f = FocusedField()) f->TypeText("\b");
                break;
            }
            const KeyCode key = KeyOf(e.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN) {
                InputDevice::PressKey(key);
                // SDL sends no text event for Backspace, so it is typed into the field from the
                // key event.
                if (key == KeyCode::Backspace)
                    if (InputField* f = FocusedField()) f->TypeText("\b");
            } else {
                InputDevice::ReleaseKey(key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Text comes apart from the key events, as UTF-8 with the keyboard layout already
            // applied, so one key stroke can both press a key and type a character.
            if (InputField* f = FocusedField()) f->TypeText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from touches are dropped, as the finger cases below
            // already report them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (SDL_GetRelativeMouseMode()) {
                // A locked pointer has no position worth reporting, only movement. SDL counts y
                // downwards, hence the sign.
                InputDevice::AddMouseDelta({float(e.motion.xrel), float(-e.motion.yrel)});
            } else {
                const Vector2 at = toScreen(float(e.motion.x), float(e.motion.y));
                InputDevice::SetMousePosition(at);
                // The first position the window reports is where the pointer already was, not a
                // motion: the jump from the engine's starting point is taken back out.
                if (!impl_->pointerKnown) InputDevice::AddMouseDelta(input.mousePosition() - at);
                if (EventSystem* es = EventSystem::current())
                    es->PointerMove(EventSystem::kMouse, at);
            }
            // Locked movement sets this too, so the correction above can apply to the first motion
            // event of a window and to no later one.
            impl_->pointerKnown = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButtonOf(e.button.button);
            // Buttons the engine has no number for are ignored altogether.
            if (button < 0) break;
            const Vector2 at = toScreen(float(e.button.x), float(e.button.y));
            if (!SDL_GetRelativeMouseMode()) InputDevice::SetMousePosition(at);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                InputDevice::PressMouseButton(button);
                // Only the left button drives the UI. Its start point is kept in screen pixels,
                // the same unit the drag distance is measured in at release.
                if (button == 0) {
                    impl_->pressed = true;
                    impl_->pressX = at.x;
                    impl_->pressY = at.y;
                    if (EventSystem* es = EventSystem::current(); es && !SDL_GetRelativeMouseMode())
                        es->PointerDown(EventSystem::kMouse, at);
                }
                break;
            }
            InputDevice::ReleaseMouseButton(button);
            // The release is passed on even while the pointer is locked, so a UI press that began
            // before the lock still comes to its end.
            if (button == 0)
                if (EventSystem* es = EventSystem::current())
                    es->PointerUp(EventSystem::kMouse, at);
            // A left click that did not turn into a drag taps the UI under the pointer (not
            // while the pointer is locked for mouse look).
            if (button == 0 && impl_->pressed && !SDL_GetRelativeMouseMode()) {
                impl_->pressed = false;
                EventSystem* es = EventSystem::current();
                // The distance counts from the press to the release, not along the way. With a
                // threshold of 10, a press at (100, 100) let go at (106, 108) is exactly 10 away
                // and still taps. The tap follows the PointerUp above.
                const float threshold = es ? float(es->pixelDragThreshold) : 10.f;
                if (es && std::hypot(at.x - impl_->pressX, at.y - impl_->pressY) <= threshold)
                    es->Tap(at);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // When a pad is added, `which` is a device index, good for opening it; on removal it
            // is the instance id, hence the different lookup in the next case. A pad must be open
            // for SDL to send its button and axis events.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                impl_->pads.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = impl_->pads.begin(); it != impl_->pads.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    impl_->pads.erase(it);
                    // An unplugged pad may send no release for what was held on it, so everything
                    // is let go, keyboard keys included.
                    InputDevice::ReleaseAll();
                    // The erase has made the iterator invalid, so the loop has to end here.
                    break;
                }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // The button itself (menus read A and B as "Submit" and "Cancel"), and the key it
            // stands for in play.
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // There are twenty joystick keys, 0 to 19, expected to be consecutive in KeyCode:
            // button 3 presses JoystickButton0 + 3.
            if (e.cbutton.button <= 19) {
                const auto pad = KeyCode(int(KeyCode::JoystickButton0) + e.cbutton.button);
                down ? InputDevice::PressKey(pad) : InputDevice::ReleaseKey(pad);
            }
            if (const KeyCode key = KeyOfPadButton(e.cbutton.button); key != KeyCode::None)
                down ? InputDevice::PressKey(key) : InputDevice::ReleaseKey(key);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // The held flags live in the Impl because a pull can stretch over many calls of
            // PumpEvents.
            FeedPadAxis(e.caxis.axis, e.caxis.value, impl_->fireHeld, impl_->aimHeld);
            break;
        case SDL_MOUSEWHEEL:
            InputDevice::Scroll({float(e.wheel.x), float(e.wheel.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalised to the window.
            const Vector2 at = toScreen(e.tfinger.x * float(winW), e.tfinger.y * float(winH));
            // SDL's finger id has 64 bits. Its low 31 are kept, which gives a non-negative int
            // that stays the same from the finger's down to its up event.
            const int finger = int(e.tfinger.fingerId & 0x7fffffff);
            EventSystem* es = EventSystem::current();
            if (e.type == SDL_FINGERDOWN) {
                InputDevice::BeginTouch(finger, at);
                if (es) es->PointerDown(finger, at);
            } else if (e.type == SDL_FINGERMOTION) {
                InputDevice::MoveTouch(finger, at);
                if (es) es->PointerMove(finger, at);
            } else {
                InputDevice::EndTouch(finger);
                if (es) {
                    // As with the mouse, the UI hears of the release before the tap.
                    es->PointerUp(finger, at);
                    es->Tap(at);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // A request to close does not cut the loop short: the events queued behind it are handled
    // before false is returned.
    return open;
}

// Writes 8-bit RGBA rows in the order they are stored, top row first, which is also the order of a
// PNG. An empty capture fails before the file is opened, so an existing file at `path` is left
// alone.
bool Window::WritePng(const Capture& capture, const std::string& path, std::string& error) {
    if (capture.empty()) {
        error = "no frame was captured";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero and
    // leads to the else branch. Both paths meet below, so the structures and the file are released
    // either way.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(capture.width), png_uint_32(capture.height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < capture.height; ++y)
            png_write_row(png, capture.rgba.data() + size_t(y) * size_t(capture.width) * 4);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a full disk can show up as late as
    // here; success is decided after it.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

} // namespace engine
