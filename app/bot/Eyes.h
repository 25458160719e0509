#pragma once
// Eyes: what the bot perceives, which is what a player sees on the screen and nothing more:
// the labels and buttons shown, the popup on screen, the minimap's markers, the checkpoint arrow
// and distance label, the HUD's figures and the objects in the camera's view (through the
// engine's scene queries: camera projection and ray casts for what is hidden behind walls).
// It only reads; nothing here changes the game.
//
// Sections: the screen · the popup · the minimap and the checkpoint · the world in view · the
// player's own view.
#include <optional>
#include <string>
#include <vector>
#include "engine/math/Math.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace fieldops {

// ---- The screen ----
struct SeenLabel {
    std::string path; // where on the screen: the object path ("HUD/Enemies/Killed")
    std::string text;
};

struct SeenButton {
    engine::Button* button = nullptr;
    std::string label; // its own text, or its object name for an icon button
    std::string path;
    engine::Vector2 centre{0.f}; // screen pixels
};

// ---- The popup ----
struct SeenPopup {
    std::string name; // the dialog box's object name ("Welcome", "Objective", ...)
    std::string heading;
    std::string instruction;
    std::string positive, negative; // button labels
    friend bool operator==(const SeenPopup&, const SeenPopup&) = default;
};

// ---- The world in view ----
struct SeenObject {
    engine::GameObject* object = nullptr;
    engine::Vector3 point{0.f}; // the point looked at (bounds centre of its collider)
    float distance = 0.f;
};

class Eyes {
public:
    // ---- The screen ----
    // Every shown label with text, in scene order.
    static std::vector<SeenLabel> Labels();
    // The text of the shown label at `path`, if it is shown.
    static std::optional<std::string> LabelAt(const std::string& path);
    // Buttons a tap could press now (shown, interactable), in scene order.
    static std::vector<SeenButton> Buttons();
    // The first such button whose label (trimmed) or object name equals `label`, else the first
    // with a shown text equal to it anywhere on it.
    static std::optional<SeenButton> FindButton(const std::string& label);
    // The labels of those buttons, for the bot's notes ("PLAY, OPTIONS, QUIT").
    static std::string DescribeButtons();
    // The object path of whatever a tap at `point` would hit first ("" for nothing).
    static std::string WhatIsAt(engine::Vector2 point);

    // ---- The popup ----
    static std::optional<SeenPopup> Popup();
    // The results page's title ("Game Finished", "Game Over") while it is shown, and every
    // label of its panel.
    static std::optional<std::string> ResultsTitle();
    static std::vector<SeenLabel> ResultsLabels();

    // ---- The minimap and the checkpoint ----
    struct Marker {
        std::string name;
        engine::Vector3 position{0.f};
    };
    static std::vector<Marker> MinimapMarkers();
    // The HUD's distance label ("<n> M") when it is shown.
    static std::optional<int> CheckpointDistance();

    // ---- The world in view ----
    // Objects with a collider whose name starts with `prefix`, in front of the camera within its
    // view and far plane, and not hidden behind something else, nearest first.
    static std::vector<SeenObject> InView(const std::string& prefix);
    // Soldiers standing (not fallen) in view, nearest first; the point is the middle of the body.
    static std::vector<SeenObject> EnemiesInView();
    // Weapons lying about (pickups still there), nearest first.
    static std::vector<SeenObject> Pickups();
    // Vehicles and other things that blow up, not yet blown up, nearest first.
    static std::vector<SeenObject> Explosives();
    // Security machines standing in view, nearest first; the point is the middle of the space
    // in front of the console where the player stands to work it.
    static std::vector<SeenObject> MachinesInView();
    // Whether `point` (on `object` or its children) is in front of the camera within its view
    // and not hidden behind something else.
    static bool IsVisible(const engine::Vector3& point, const engine::GameObject& object);

    // ---- The player's own view ----
    static bool HasPlayer();
    // Another camera's picture is drawn over the player's own view (a cut-in).
    static bool InCutIn();
    static engine::Vector3 PlayerPosition();
    static engine::Vector3 EyePosition();
    static engine::Vector3 LookDirection(); // unit
    static float Yaw();                     // degrees, 0 along +z, clockwise seen from above
    static float Pitch();                   // degrees, positive looking down

    static std::string PathOf(const engine::GameObject& object);

    // Changes with every scene load, also when a scene is loaded again (the screen goes black
    // and comes back): the game time the active scene was loaded at.
    static double SceneLoadedAt();
};

std::string Trim(const std::string& text);

} // namespace fieldops
