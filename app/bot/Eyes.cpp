/*
 * Answers the bot's questions about the running game by searching the live scene: shown texts,
 * tappable buttons, the open popup, minimap markers, objects in sight and the camera's direction.
 * The queries here store nothing between calls, so a result describes the moment of the call and
 * goes stale as the scene moves on. Screen queries rest on isShown and CanReceiveInput; the
 * in-view queries pass a candidate point through IsVisible, which checks the camera's view and
 * then the line of sight. Object lists come back sorted nearest to the eye first. When the main
 * camera, player or dialog is absent, queries fall back to an empty or neutral answer.
 */
#include "app/bot/Eyes.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/menu/PopupDialog.h"
#include "kits/minimap/MarkerRegistry.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/shooter/Explosive.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/WeaponPickup.h"
#include "game/frontend/MainMenuController.h"
#include "game/mission/ObjectiveMachine.h"

namespace fieldops {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Strips spaces, tabs and newlines from both ends and keeps those inside. For "  OK\n", first is 2
// and last is 3, so two characters remain: "OK". Text made up only of blanks gives an empty
// string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

// Climbs from the object to its root, putting each parent's name in front, so the result reads
// root first with no leading slash, as in "Canvas/Panel/OK". Siblings with the same name share a
// path, so it need not be unique.
std::string Eyes::PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// The text is passed on untrimmed, so callers that compare it exactly must allow for surrounding
// blanks.
std::vector<SeenLabel> Eyes::Labels() {
    std::vector<SeenLabel> out;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
        if (text->isShown() && !text->text.empty())
            out.push_back({PathOf(text->gameObject()), text->text});
    return out;
}

// Unlike Labels(), a shown text that is empty still gives a value here, an empty string; nullopt
// means there is no such object, no text on it, or the text is not shown.
std::optional<std::string> Eyes::LabelAt(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) return std::nullopt;
    engine::Text* text = go->GetComponent<engine::Text>();
    if (!text || !text->isShown()) return std::nullopt;
    return text->text;
}

namespace {
// A text on the button's own object wins, even when it is empty or not shown; next comes the first
// shown text among the children. A button with neither, such as a bare icon, goes by its object
// name, which is what lets it be found by label at all.
std::string LabelOf(engine::Button& button) {
    if (auto* own = button.GetComponent<engine::Text>()) return Trim(own->text);
    for (engine::Text* t : button.GetComponentsInChildren<engine::Text>())
        if (t->isShown()) return Trim(t->text);
    return button.gameObject().name;
}

// Corners 0 and 2 lie diagonally opposite, so their average is the middle wherever the pivot sits:
// (100, 40) and (300, 100) give (200, 70). The object's position serves only when there is no
// rectangle.
Vector2 CentreOf(const engine::Component& c) {
    if (auto* rect = c.GetComponent<engine::RectTransform>()) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    const Vector3 p = c.transform().position();
    return {p.x, p.y};
}
} // namespace

std::vector<SeenButton> Eyes::Buttons() {
    std::vector<SeenButton> out;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (!b->CanReceiveInput()) continue;
        // A button without a target graphic is kept; only a graphic that exists and is not shown
        // rules the button out.
        auto* graphic = b->targetGraphic.get();
        if (graphic && !graphic->isShown()) continue;
        const Vector2 centre = CentreOf(*b);
        // Off the screen (a page of a strip scrolled away): not there for the player.
        if (centre.x < 0.f || centre.y < 0.f || centre.x > float(engine::Screen::width()) ||
            centre.y > float(engine::Screen::height()))
            continue;
        out.push_back({b, LabelOf(*b), PathOf(b->gameObject()), centre});
    }
    return out;
}

// Matching is exact and case-sensitive once blanks are trimmed. The first pass goes through every
// button's main label and object name before the second looks at inner texts, so a button named
// "2" is preferred to a card that merely contains a "2".
std::optional<SeenButton> Eyes::FindButton(const std::string& label) {
    const std::string wanted = Trim(label);
    std::vector<SeenButton> buttons = Buttons();
    for (SeenButton& b : buttons)
        if (b.label == wanted || b.button->gameObject().name == wanted) return b;
    // A label anywhere on the button (a level card with a number, a title and a subtitle).
    for (SeenButton& b : buttons)
        for (engine::Text* t : b.button->GetComponentsInChildren<engine::Text>())
            if (t->isShown() && Trim(t->text) == wanted) return b;
    return std::nullopt;
}

std::string Eyes::DescribeButtons() {
    std::string out;
    for (const SeenButton& b : Buttons())
        out += (out.empty() ? "" : ", ") + b.label;
    return out.empty() ? "none" : out;
}

// Gives the path of the graphic hit, which may be a child of a button, so its path can be longer
// than the button's own. An empty string means that nothing was hit or that there is no event
// system.
std::string Eyes::WhatIsAt(Vector2 point) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return {};
    engine::Graphic* hit = events->Raycast(point);
    return hit ? PathOf(hit->gameObject()) : std::string();
}

// The shared dialog takes precedence; the main menu's popup is read only when that dialog is
// missing or not shown. Missing or hidden texts come back as empty strings, so a popup with one
// button has an empty label for the other.
std::optional<SeenPopup> Eyes::Popup() {
    auto read = [](engine::Text* t) { return t && t->isShown() ? t->text : std::string(); };
    menukit::PopupDialog* dialog = menukit::PopupDialog::Instance.get();
    if (!dialog || !dialog->IsShown()) {
        // The main menu's own popup: a title, details and up to two buttons.
        MainMenuController* menu = engine::FindObjectOfType<MainMenuController>();
        // The title being shown is the sign that the menu's popup is open; without it the
        // remaining fields are not read.
        engine::Text* title = menu ? menu->tittle.get() : nullptr;
        if (!title || !title->isShown()) return std::nullopt;
        SeenPopup p;
        p.name = "MenuPopup";
        p.heading = title->text;
        p.instruction = read(menu->detailText.get());
        // A button that cannot take input yields an empty label, so a caller does not try to tap
        // it.
        auto label = [](engine::Button* b) {
            return b && b->CanReceiveInput() ? LabelOf(*b) : std::string();
        };
        p.positive = label(menu->AcceptButton.get());
        p.negative = label(menu->DenyButton.get());
        return p;
    }
    SeenPopup p;
    if (GameObject* box = dialog->dialogBox.get()) p.name = box->name;
    p.heading = read(dialog->headingText.get());
    p.instruction = read(dialog->instructionText.get());
    p.positive = read(dialog->positiveButtonText.get());
    p.negative = read(dialog->negativeButtonText.get());
    return p;
}

namespace {
// The results screen is recognised by its exact title text, so a change of wording or a stray
// blank in the title makes ResultsTitle() and ResultsLabels() find nothing.
engine::Text* ShownResultsTitle() {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
        if (text->isShown() && (text->text == "Game Finished" || text->text == "Game Over"))
            return text;
    return nullptr;
}
} // namespace

std::optional<std::string> Eyes::ResultsTitle() {
    if (engine::Text* title = ShownResultsTitle()) return title->text;
    return std::nullopt;
}

std::vector<SeenLabel> Eyes::ResultsLabels() {
    std::vector<SeenLabel> out;
    engine::Text* title = ShownResultsTitle();
    if (!title) return out;
    // The title's siblings and their children carry the results, so the search starts at its
    // parent. A title with no parent is searched from itself.
    engine::Transform* panel = title->transform().parent();
    if (!panel) panel = &title->transform();
    for (engine::Text* text : panel->gameObject().GetComponentsInChildren<engine::Text>())
        if (text->isShown() && !text->text.empty())
            out.push_back({PathOf(text->gameObject()), text->text});
    return out;
}

std::vector<Eyes::Marker> Eyes::MinimapMarkers() {
    std::vector<Marker> out;
    if (minimap::MarkerRegistry* registry = minimap::MarkerRegistry::Find())
        for (minimap::MinimapMarker* m : registry->markers())
            out.push_back({m->gameObject().name, m->transform().position()});
    return out;
}

// Takes the first shown label made of digits followed by " M". "45 M" has four characters, so the
// first two are read and give 45; "4.5 M" and "M" are passed over.
std::optional<int> Eyes::CheckpointDistance() {
    for (const SeenLabel& label : Labels()) {
        const std::string& t = label.text;
        if (t.size() < 3 || t.compare(t.size() - 2, 2, " M") != 0) continue;
        const std::string digits = t.substr(0, t.size() - 2);
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit))
            return std::stoi(digits);
    }
    return std::nullopt;
}

// True when the point is inside the camera's view and nothing solid stands before the object. The
// test covers this single point, so an object whose centre is hidden counts as unseen even if an
// edge shows.
bool Eyes::IsVisible(const Vector3& point, const GameObject& object) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const Vector3 v = camera->WorldToViewportPoint(point);
    // Depth is checked first because a point behind the camera can still project to x and y
    // between 0 and 1.
    if (v.z <= camera->nearClipPlane || v.z > camera->farClipPlane) return false;
    if (v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f) return false;
    // Hidden behind something? The first solid thing along the line of sight must be it (or the
    // player's own body, which the camera sits in).
    const Vector3 eye = camera->transform().position();
    const Vector3 to = point - eye;
    engine::RaycastHit hit;
    // The ray runs half a unit past the point, so for a point 10 units away it is 10.5 long.
    // Triggers are ignored because they do not block sight, and hitting nothing means the way is
    // clear.
    if (!engine::Physics::Raycast(eye, to, hit, engine::Magnitude(to) + 0.5f,
                                  engine::Physics::DefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return true;
    const GameObject* first = hit.collider ? &hit.collider->gameObject() : nullptr;
    if (!first) return true;
    // Climbing from the hit collider lets a child part, such as a limb, count as the object
    // itself. A hit on the object's parent does not count.
    for (const engine::Transform* t = &first->transform(); t; t = t->parent())
        if (&t->gameObject() == &object || t->gameObject().CompareTag("Player")) return true;
    return false;
}

// Works per collider, so an object with several solid colliders can appear more than once. An
// empty prefix matches every name.
std::vector<SeenObject> Eyes::InView(const std::string& prefix) {
    std::vector<SeenObject> out;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return out;
    const Vector3 eye = camera->transform().position();
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
        GameObject& go = c->gameObject();
        if (!c->enabled || c->isTrigger || go.name.rfind(prefix, 0) != 0) continue;
        const Vector3 point = c->bounds().center;
        if (IsVisible(point, go)) out.push_back({&go, point, engine::Distance(point, eye)});
    }
    std::sort(out.begin(), out.end(),
              [](const SeenObject& a, const SeenObject& b) { return a.distance < b.distance; });
    return out;
}

std::vector<SeenObject> Eyes::EnemiesInView() {
    std::vector<SeenObject> out;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return out;
    const Vector3 eye = camera->transform().position();
    for (shooter::NpcDamage* npc : engine::FindObjectsOfType<shooter::NpcDamage>()) {
        if (npc->IsDead()) continue;
        GameObject& body = npc->gameObject();
        engine::Collider* shape = body.GetComponent<engine::Collider>();
        // A living soldier is listed only with an enabled collider on the same object, since the
        // centre of its bounds is the point to aim at.
        if (!shape || !shape->enabled) continue;
        const Vector3 point = shape->bounds().center;
        if (IsVisible(point, body)) out.push_back({&body, point, engine::Distance(point, eye)});
    }
    std::sort(out.begin(), out.end(),
              [](const SeenObject& a, const SeenObject& b) { return a.distance < b.distance; });
    return out;
}

namespace {
// Makes no sight test: things behind walls or behind the player are listed too, so a caller that
// wants to shoot one must check the line of sight itself. The predicate decides which objects
// still count.
template <class T, class Standing> std::vector<SeenObject> NearestOf(Standing standing) {
    std::vector<SeenObject> out;
    const Vector3 eye = Eyes::EyePosition();
    for (T* thing : engine::FindObjectsOfType<T>()) {
        if (!standing(*thing)) continue;
        GameObject& go = thing->gameObject();
        engine::Collider* shape = go.GetComponent<engine::Collider>();
        const Vector3 point = shape ? shape->bounds().center : go.transform().position();
        out.push_back({&go, point, engine::Distance(point, eye)});
    }
    std::sort(out.begin(), out.end(),
              [](const SeenObject& a, const SeenObject& b) { return a.distance < b.distance; });
    return out;
}
} // namespace

std::vector<SeenObject> Eyes::Pickups() {
    return NearestOf<shooter::WeaponPickup>(
        [](const shooter::WeaponPickup& p) { return !p.pickedUp(); });
}

std::vector<SeenObject> Eyes::Explosives() {
    return NearestOf<shooter::Explosive>([](const shooter::Explosive& e) { return !e.IsDead(); });
}

// Lists machines whatever their state; leaving out those already worked is up to the caller.
std::vector<SeenObject> Eyes::MachinesInView() {
    std::vector<SeenObject> out;
    const Vector3 eye = EyePosition();
    for (ObjectiveMachine* machine : engine::FindObjectsOfType<ObjectiveMachine>()) {
        GameObject& go = machine->gameObject();
        // The space a player steps into to work the machine (its own box volume); the machine
        // itself is what must be in sight.
        engine::BoxCollider* space = go.GetComponent<engine::BoxCollider>();
        const Vector3 point = space ? space->bounds().center : go.transform().position();
        if (IsVisible(point, go)) out.push_back({&go, point, engine::Distance(point, eye)});
    }
    std::sort(out.begin(), out.end(),
              [](const SeenObject& a, const SeenObject& b) { return a.distance < b.distance; });
    return out;
}

double Eyes::SceneLoadedAt() {
    return engine::Engine::Current().time().levelLoadTime;
}

bool Eyes::HasPlayer() {
    return GameObject::FindWithTag("Player") != nullptr;
}

// A cut-in is another active camera with a strictly greater depth than the main one. With no main
// camera, any active camera counts.
bool Eyes::InCutIn() {
    engine::Camera* own = engine::Camera::main();
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != own && c->isActiveAndEnabled() && (!own || c->depth > own->depth)) return true;
    return false;
}

// Without a player this is the origin, which looks like a real position, so ask HasPlayer() first.
Vector3 Eyes::PlayerPosition() {
    GameObject* player = GameObject::FindWithTag("Player");
    return player ? player->transform().position() : Vector3{0.f};
}

Vector3 Eyes::EyePosition() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform().position() : PlayerPosition();
}

Vector3 Eyes::LookDirection() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform().forward() : Vector3{0.f, 0.f, 1.f};
}

// Degrees from +Z towards +X: 0 looking along +Z, 90 along +X, -90 along -X. The value jumps
// between 180 and -180 behind, so differences between two yaws must be wrapped.
float Eyes::Yaw() {
    const Vector3 f = LookDirection();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// Positive when looking down, negative when looking up: a forward y of 0.5 gives -30. The clamp
// matters because rounding can push y slightly past 1, where asin returns NaN.
float Eyes::Pitch() {
    const Vector3 f = LookDirection();
    return -std::asin(std::clamp(f.y, -1.f, 1.f)) * 57.29578f;
}

} // namespace fieldops
