/*
 * Checks that scene text reaches the engine's component types: kShowcase is loaded, dumped and
 * loaded again, or copied with Instantiate, and the resulting tree is compared field by field with
 * values written out here. SetUp registers the component types and puts the assets named by the
 * scene into Resources, so it has to run before a load. The tests share two helpers:
 * ExpectShowcase compares the fields, then ExpectListenersWork clicks, types and plays, and looks
 * for the effects. That order matters, because the second helper changes what the first one reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include "engine/all/EngineComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {
// One object tree with a representative component of every engine library, every field set
// away from its default (the crate's constraints are a combination without a name: a number).
// Listeners: the close button hides the panel, opens the door through the animator's trigger and
// plays a one-shot; the slider passes its value to the panel's fill; the toggle shows the preview;
// the name field's end of editing writes the title; the video's end switches the sun off.
constexpr const char* kShowcase = R"({"name": "Showcase", "objects": [
  {"name": "Showcase", "children": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "fields": {
        "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 250, "orthographic": true,
        "orthographicSize": 3, "depth": 1, "clearFlags": "SolidColor",
        "backgroundColor": [0.1, 0.2, 0.3, 1], "cullingMask": -33,
        "rect": {"x": 0.25, "width": 0.5, "height": 0.75}, "targetTexture": "textures/screen"}},
      {"type": "AudioListener"},
      {"type": "VideoPlayer", "fields": {
        "clip": "videos/intro", "playOnAwake": false, "isLooping": true, "playbackSpeed": 2,
        "timeUpdateMode": "GameTime", "renderMode": "CameraNearPlane",
        "targetCamera": "Showcase/Main Camera", "targetTexture": "textures/screen",
        "targetCameraAlpha": 0.5,
        "loopPointReached": [{"target": "Showcase/Sun", "component": "Light",
                              "method": "SetEnabled", "argument": false}]}}]},
    {"name": "Sun", "components": [
      {"type": "Light", "fields": {
        "type": "Directional", "color": [1, 0.9, 0.8, 1], "intensity": 1.5, "range": 30,
        "spotAngle": 45, "shadows": "Soft", "cullingMask": 255}}]},
    {"name": "Crate", "layer": 8, "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/crate"}},
      {"type": "MeshRenderer", "fields": {
        "sharedMaterial": "materials/wood", "castShadows": false, "receiveShadows": false,
        "sortingOrder": 2}},
      {"type": "AudioSource", "fields": {
        "clip": "sounds/creak", "volume": 0.25, "pitch": 0.75, "loop": true,
        "playOnAwake": false, "mute": true, "ignoreListenerVolume": true,
        "ignoreListenerPause": true, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40}},
      {"type": "Animation", "fields": {
        "clip": "anim/Wobble", "playAutomatically": false, "wrapMode": "PingPong",
        "speed": 2}},
      {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "isTrigger": true,
                                         "size": [1, 2, 1]}},
      {"type": "Rigidbody", "fields": {
        "mass": 2, "drag": 0.1, "angularDrag": 0.2, "useGravity": false, "isKinematic": false,
        "constraints": 36, "velocity": [0, 0, 1.5], "angularVelocity": [0.5, 0, 0]}}]},
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}},
      {"type": "NavWalkable", "fields": {"area": "Walkable"}}]},
    {"name": "Pillar", "transform": {"position": [5, 1.5, 5]}, "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 3, "direction": 2}},
      {"type": "NavWalkable", "fields": {"area": "NotWalkable"}}]},
    {"name": "Ball", "transform": {"position": [-5, 0.25, 5]}, "components": [
      {"type": "SphereCollider", "fields": {"center": [0, 0.1, 0], "radius": 0.25}}]},
    {"name": "Player", "transform": {"position": [-3, 0, -3]}, "components": [
      {"type": "CharacterController", "fields": {
        "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8, "slopeLimit": 50,
        "stepOffset": 0.4}}]},
    {"name": "Guard", "transform": {"position": [3, 0, -3]}, "components": [
      {"type": "NavMeshAgent", "fields": {
        "isStopped": true, "speed": 2, "angularSpeed": 90, "acceleration": 4,
        "stoppingDistance": 0.5, "autoBraking": false, "updatePosition": false,
        "updateRotation": false, "baseOffset": 0.1, "radius": 0.3, "height": 1.7}}]},
    {"name": "Marker", "components": [
      {"type": "SpriteRenderer", "fields": {
        "sprite": "sprites/bar", "color": [1, 0, 0, 1], "flipX": true, "flipY": true,
        "sortingOrder": 4}}]},
    {"name": "Door", "components": [
      {"type": "Animator", "fields": {
        "runtimeAnimatorController": "anim/Door", "speed": 0.5, "applyRootMotion": true,
        "updateMode": "UnscaledTime"}}]},
    {"name": "HUD", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [800, 600]}},
      {"type": "Canvas", "fields": {
        "renderMode": "WorldSpace", "sortingOrder": 3, "overrideSorting": true,
        "scaleFactor": 1.5}},
      {"type": "CanvasGroup", "fields": {
        "alpha": 0.8, "interactable": true, "blocksRaycasts": false,
        "ignoreParentGroups": true}}],
     "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "fields": {
          "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [-20, -20]}},
        {"type": "Image", "fields": {
          "color": [0, 0, 0, 0.5], "raycastTarget": false, "sprite": "sprites/bar",
          "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1,
          "fillClockwise": false, "preserveAspect": true, "fillAmount": 0.4}},
        {"type": "VerticalLayoutGroup", "fields": {
          "padding": {"left": 4, "right": 5, "top": 2, "bottom": 3}, "spacing": 6,
          "childAlignment": "MiddleCenter", "reverseArrangement": true,
          "childControlWidth": true, "childControlHeight": true,
          "childForceExpandWidth": false, "childForceExpandHeight": false}}],
       "children": [
        {"name": "Title", "components": [
          {"type": "RectTransform"},
          {"type": "Text", "fields": {
            "text": "Paused", "font": "DejaVuSerif", "fontSize": 24, "fontStyle": "Bold",
            "alignment": "LowerRight", "lineSpacing": 1.25, "supportRichText": false}},
          {"type": "LayoutElement", "fields": {
            "ignoreLayout": true, "minWidth": 10, "minHeight": 11, "preferredWidth": 12,
            "preferredHeight": 30, "flexibleWidth": 1, "flexibleHeight": 2}}]}]},
      {"name": "Close", "components": [
        {"type": "RectTransform", "fields": {
          "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [40, 40],
          "anchoredPosition": [-30, -30]}},
        {"type": "Image"},
        {"type": "Button", "fields": {
          "targetGraphic": {"path": "Showcase/HUD/Close", "component": "Image"},
          "transition": "SpriteSwap",
          "colors": {"pressedColor": [1, 0, 0, 1], "fadeDuration": 0.25},
          "onClick": [
            {"target": "Showcase/HUD/Panel", "method": "SetActive", "argument": false},
            {"target": "Showcase/Door", "component": "Animator", "method": "SetTrigger",
             "argument": "Open"},
            {"target": "Showcase/Crate", "component": "AudioSource", "method": "PlayOneShot",
             "argument": "sounds/creak"}]}}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [20, 100]}},
        {"type": "Slider", "fields": {
          "interactable": false, "minValue": 0, "maxValue": 1, "direction": "BottomToTop",
          "fillRect": "Showcase/HUD/Volume/Fill",
          "onValueChanged": [{"target": "Showcase/HUD/Panel", "component": "Image",
                              "method": "SetFillAmount"}],
          "value": 0.75}}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
      {"name": "Mute", "components": [
        {"type": "RectTransform"},
        {"type": "Toggle", "fields": {
          "graphic": "Showcase/HUD/Mute/Check",
          "onValueChanged": [{"target": "Showcase/HUD/Preview", "method": "SetActive"}],
          "isOn": false}}],
       "children": [{"name": "Check", "components": [{"type": "RectTransform"},
                                                     {"type": "Image"}]}]},
      {"name": "Callsign", "components": [
        {"type": "RectTransform"},
        {"type": "InputField", "fields": {
          "textComponent": "Showcase/HUD/Callsign/Label",
          "placeholder": "Showcase/HUD/Callsign/Hint", "characterLimit": 8,
          "onEndEdit": [{"target": "Showcase/HUD/Panel/Title", "component": "Text",
                         "method": "SetText"}],
          "text": "Eagle"}}],
       "children": [
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text",
                                         "fields": {"text": "Name"}}]}]},
      {"name": "Preview", "active": false, "components": [
        {"type": "RectTransform"},
        {"type": "RawImage", "fields": {
          "texture": "textures/preview", "uvRect": {"x": 0.5, "width": 0.5, "height": 1}}}]},
      {"name": "Row", "components": [
        {"type": "RectTransform"},
        {"type": "HorizontalLayoutGroup", "fields": {"spacing": 8, "childAlignment": "UpperRight"}}]}]},
    {"name": "EventSystem", "components": [
      {"type": "EventSystem", "fields": {
        "firstSelectedGameObject": "Showcase/HUD/Close", "sendNavigationEvents": false,
        "pixelDragThreshold": 5}}]}]}]})";

// gtest builds a new fixture object for each test, so each has its own engine, and no tree altered
// by one test's listeners is handed to the next through a member.
class EngineComponents : public ::testing::Test {
protected:
    // Runs after the engine member has been constructed and before the test body. The scene gives
    // component types and assets as text, so both must be known before LoadScene. Apart from
    // "textures/sheet", which only serves the sprite, each path added here is spelled as in
    // kShowcase.
    void SetUp() override {
        // The registry is global while the fixture is not, so with several tests in one process
        // this call is made again on the same registry.
        RegisterEngineComponents(Registry::Global());
        Resources::Add("textures/screen", std::make_unique<RenderTexture>(320, 240));
        Resources::Add("textures/preview", std::make_unique<Texture2D>(4, 4));
        // The texture is handed over to Resources; the plain pointer that comes back is only used
        // to let the sprite refer to it.
        auto* sheet = Resources::Add("textures/sheet", std::make_unique<Texture2D>(8, 8));
        Resources::Add("sprites/bar", Sprite::Create(Ref<Texture2D>(sheet)));
        Resources::Add("meshes/crate", Mesh::CreatePrimitive(PrimitiveType::Cube));
        Resources::Add("materials/wood", std::make_unique<Material>("Diffuse"));
        Resources::Add("sounds/creak", AudioClip::Create("creak", 1.f));
        Resources::Add("videos/intro", VideoClip::Create("intro", 0.5));
        // The clip turns its object from 0 to 10 about the y axis between the keys at 0 and 1. The
        // crate has playAutomatically off, so the tests check the reference to this clip and not
        // its movement.
        auto wobble = std::make_unique<AnimationClip>();
        wobble->AddCurve("", AnimatedProperty::LocalEulerAngles,
                         {{0.f, Vector3(0.f)}, {1.f, Vector3(0.f, 10.f, 0.f)}});
        Resources::Add("anim/Wobble", std::move(wobble));
        // Two states joined by one transition, from Closed to Open. No transition leads back, so
        // the door is still in Open when the test looks after the click and one frame.
        auto door = std::make_unique<AnimatorController>();
        door->AddTrigger("Open");
        door->AddState("Closed", 1.f);
        door->AddState("Open", 1.f);
        // The condition has to be added while door still holds the controller: the std::move below
        // gives it away, and door must not be used after that.
        door->AddTransition("Closed", "Open")
            .conditions.push_back({AnimatorConditionMode::If, "Open", 0.f});
        Resources::Add("anim/Door", std::move(door));
    }

    // Looks the tree up by name on each call instead of keeping a pointer, because loading a scene
    // replaces its objects. When a copy made by Instantiate exists as well, the tests expect the
    // original from here.
    static GameObject& Root() {
        GameObject* root = GameObject::Find("Showcase");
        if (!root) throw std::runtime_error("no Showcase object");
        return *root;
    }

    Engine engine;
};

// The path is relative to root and leaves out root's own name: "HUD/Close" here is
// "Showcase/HUD/Close" in the scene text. The same checks therefore work on a copy, whatever it is
// called. A wrong path throws, so callers get a reference they need not test for null; gtest
// reports the exception as a failure and the rest of that test is not run.
GameObject& ObjectAt(GameObject& root, const char* path) {
    Transform* t = root.transform().Find(path);
    if (!t) throw std::runtime_error(std::string("no object ") + path);
    return t->gameObject();
}
// The caller's T picks the component, so one path can serve several calls, as "Crate" does for its
// mesh, audio, animation and physics parts.
template <class T> T& At(GameObject& root, const char* path) {
    T* c = ObjectAt(root, path).GetComponent<T>();
    if (!c) throw std::runtime_error(std::string("no component on ") + path);
    return *c;
}
// Fetches a registered asset for a comparison by address: a loader or a copy that made a second
// asset with equal content would fail the check. The dynamic_cast gives nullptr when the path
// holds an asset of another type.
template <class T> T* AssetAt(const char* path) {
    return dynamic_cast<T*>(Resources::Find(path));
}

// Every field of the showcase tree under `root`, as the file sets it (and as waking leaves it);
// references must point into the same tree.
void ExpectShowcase(GameObject& root) {
    // Floats are compared exactly, without a tolerance. A value such as 0.1 has no exact binary
    // form, so a dump must carry enough digits for the reload to arrive at the same float.
    auto& camera = At<Camera>(root, "Main Camera");
    EXPECT_EQ(camera.fieldOfView, 50.f);
    EXPECT_EQ(camera.nearClipPlane, 0.1f);
    EXPECT_EQ(camera.farClipPlane, 250.f);
    EXPECT_TRUE(camera.orthographic);
    EXPECT_EQ(camera.orthographicSize, 3.f);
    EXPECT_EQ(camera.depth, 1.f);
    EXPECT_EQ(camera.clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera.backgroundColor, Color(0.1f, 0.2f, 0.3f, 1.f));
    // The file gives this mask as the signed number -33. In 32-bit two's complement that is every
    // bit set except the one worth 32, which is bit 5.
    EXPECT_EQ(camera.cullingMask, ~(1u << 5));
    // The file names x, width and height only; the y it leaves out is expected to be 0.
    EXPECT_EQ(camera.rect, (Rect{0.25f, 0.f, 0.5f, 0.75f}));
    EXPECT_EQ(camera.targetTexture.get(), AssetAt<RenderTexture>("textures/screen"));
    EXPECT_NE(ObjectAt(root, "Main Camera").GetComponent<AudioListener>(), nullptr);

    auto& video = At<VideoPlayer>(root, "Main Camera");
    EXPECT_EQ(video.clip.get(), AssetAt<VideoClip>("videos/intro"));
    EXPECT_FALSE(video.playOnAwake);
    EXPECT_TRUE(video.isLooping);
    EXPECT_EQ(video.playbackSpeed, 2.f);
    EXPECT_EQ(video.timeUpdateMode, VideoTimeUpdateMode::GameTime);
    EXPECT_EQ(video.renderMode, VideoRenderMode::CameraNearPlane);
    // A reference inside the tree, unlike the clip, which is a shared asset. In a copied tree it
    // has to be the copy's camera; the original's camera has another address and would fail here.
    EXPECT_EQ(video.targetCamera.get(), &camera);
    // The same texture object as the camera's target above: the file names the path twice, and
    // both fields must lead to one asset.
    EXPECT_EQ(video.targetTexture.get(), AssetAt<RenderTexture>("textures/screen"));
    EXPECT_EQ(video.targetCameraAlpha, 0.5f);
    // Only the number of listeners is checked in this function. What they do is left to
    // ExpectListenersWork, since calling them changes the tree.
    EXPECT_EQ(video.loopPointReached.GetPersistentEventCount(), 1u);

    auto& sun = At<Light>(root, "Sun");
    EXPECT_EQ(sun.type, LightType::Directional);
    EXPECT_EQ(sun.color, Color(1.f, 0.9f, 0.8f, 1.f));
    EXPECT_EQ(sun.intensity, 1.5f);
    EXPECT_EQ(sun.range, 30.f);
    EXPECT_EQ(sun.spotAngle, 45.f);
    EXPECT_EQ(sun.shadows, LightShadows::Soft);
    EXPECT_EQ(sun.cullingMask, 255u);

    // The layer belongs to the object and stands beside its name in the file, not among the fields
    // of a component.
    EXPECT_EQ(ObjectAt(root, "Crate").layer(), 8);
    EXPECT_EQ(At<MeshFilter>(root, "Crate").sharedMesh.get(), AssetAt<Mesh>("meshes/crate"));
    auto& mesh = At<MeshRenderer>(root, "Crate");
    EXPECT_EQ(mesh.sharedMaterial.get(), AssetAt<Material>("materials/wood"));
    EXPECT_FALSE(mesh.castShadows);
    EXPECT_FALSE(mesh.receiveShadows);
    EXPECT_EQ(mesh.sortingOrder, 2);

    auto& audio = At<AudioSource>(root, "Crate");
    EXPECT_EQ(audio.clip.get(), AssetAt<AudioClip>("sounds/creak"));
    EXPECT_EQ(float(audio.volume), 0.25f);
    EXPECT_EQ(audio.pitch, 0.75f);
    EXPECT_TRUE(audio.loop);
    EXPECT_FALSE(audio.playOnAwake);
    EXPECT_TRUE(audio.mute);
    EXPECT_TRUE(audio.ignoreListenerVolume);
    EXPECT_TRUE(audio.ignoreListenerPause);
    EXPECT_EQ(float(audio.spatialBlend), 1.f);
    EXPECT_EQ(audio.minDistance, 2.f);
    EXPECT_EQ(audio.maxDistance, 40.f);

    auto& wobble = At<Animation>(root, "Crate");
    EXPECT_EQ(wobble.clip.get(), AssetAt<AnimationClip>("anim/Wobble"));
    EXPECT_FALSE(wobble.playAutomatically);
    EXPECT_EQ(wobble.wrapMode, WrapMode::PingPong);
    EXPECT_EQ(wobble.speed, 2.f);

    auto& trigger = At<BoxCollider>(root, "Crate");
    EXPECT_EQ(trigger.center, Vector3(0.f, 0.5f, 0.f));
    EXPECT_TRUE(trigger.isTrigger);
    EXPECT_EQ(trigger.size, Vector3(1.f, 2.f, 1.f));
    auto& body = At<Rigidbody>(root, "Crate");
    EXPECT_EQ(body.mass, 2.f);
    EXPECT_EQ(body.drag, 0.1f);
    EXPECT_EQ(body.angularDrag, 0.2f);
    EXPECT_FALSE(body.useGravity);
    EXPECT_FALSE(body.isKinematic);
    // The file writes 36, which is 32 + 4: two single bits, one for each flag joined here.
    EXPECT_EQ(body.constraints,
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationY);
    // Each test calls ExpectShowcase before its first engine.Step(). A step could alter these
    // values, as the body has drag and its gravity is off but its movement is not.
    EXPECT_EQ(body.velocity(), Vector3(0.f, 0.f, 1.5f)); // before any physics step
    EXPECT_EQ(body.angularVelocity(), Vector3(0.5f, 0.f, 0.f));
    // The collider and the body sit on the same object, and the collider must find that very body;
    // in a copy, the copy's own.
    EXPECT_EQ(trigger.attachedRigidbody(), &body);

    EXPECT_EQ(At<BoxCollider>(root, "Floor").size, Vector3(20.f, 1.f, 20.f));
    // The file leaves isTrigger out for the floor, so this is the default value, while the crate's
    // box above has it switched on.
    EXPECT_FALSE(At<BoxCollider>(root, "Floor").isTrigger);
    EXPECT_EQ(At<NavWalkable>(root, "Floor").area, NavArea::Walkable);
    EXPECT_EQ(At<NavWalkable>(root, "Pillar").area, NavArea::NotWalkable);
    auto& pillar = At<CapsuleCollider>(root, "Pillar");
    EXPECT_EQ(pillar.radius, 0.3f);
    EXPECT_EQ(pillar.height, 3.f);
    EXPECT_EQ(pillar.direction, 2);
    auto& ball = At<SphereCollider>(root, "Ball");
    EXPECT_EQ(ball.center, Vector3(0.f, 0.1f, 0.f));
    EXPECT_EQ(ball.radius, 0.25f);
    auto& player = At<CharacterController>(root, "Player");
    EXPECT_EQ(player.center, Vector3(0.f, 0.9f, 0.f));
    EXPECT_EQ(player.radius, 0.4f);
    EXPECT_EQ(player.height, 1.8f);
    EXPECT_EQ(player.slopeLimit, 50.f);
    EXPECT_EQ(player.stepOffset, 0.4f);

    auto& guard = At<NavMeshAgent>(root, "Guard");
    EXPECT_TRUE(guard.isStopped);
    EXPECT_EQ(guard.speed, 2.f);
    EXPECT_EQ(guard.angularSpeed, 90.f);
    EXPECT_EQ(guard.acceleration, 4.f);
    EXPECT_EQ(guard.stoppingDistance, 0.5f);
    EXPECT_FALSE(guard.autoBraking);
    EXPECT_FALSE(guard.updatePosition);
    EXPECT_FALSE(guard.updateRotation);
    EXPECT_EQ(guard.baseOffset, 0.1f);
    EXPECT_EQ(guard.radius, 0.3f);
    EXPECT_EQ(guard.height, 1.7f);
    // The floor's box is 1 high and centred at y = -0.5, so its top lies at y = 0 and reaches from
    // -10 to 10 in x and z. The guard at (3, 0, -3) stands on that top, well away from the pillar
    // at x = 5, z = 5.
    EXPECT_TRUE(guard.isOnNavMesh()); // on the mesh of the walkable floor

    auto& sprite = At<SpriteRenderer>(root, "Marker");
    EXPECT_EQ(sprite.sprite.get(), AssetAt<Sprite>("sprites/bar"));
    EXPECT_EQ(sprite.color, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_TRUE(sprite.flipX);
    EXPECT_TRUE(sprite.flipY);
    EXPECT_EQ(sprite.sortingOrder, 4);

    auto& animator = At<Animator>(root, "Door");
    EXPECT_EQ(animator.runtimeAnimatorController.get(), AssetAt<AnimatorController>("anim/Door"));
    EXPECT_EQ(animator.speed, 0.5f);
    EXPECT_TRUE(animator.applyRootMotion);
    EXPECT_EQ(animator.updateMode, AnimatorUpdateMode::UnscaledTime);

    // The close button's position further down is worked out from this 800 x 600, so a new size in
    // kShowcase means new numbers there too.
    EXPECT_EQ(At<RectTransform>(root, "HUD").sizeDelta, Vector2(800.f, 600.f));
    auto& canvas = At<Canvas>(root, "HUD");
    EXPECT_EQ(canvas.renderMode, RenderMode::WorldSpace);
    EXPECT_EQ(canvas.sortingOrder, 3);
    EXPECT_TRUE(canvas.overrideSorting);
    EXPECT_EQ(canvas.scaleFactor, 1.5f);
    auto& group = At<CanvasGroup>(root, "HUD");
    EXPECT_EQ(group.alpha, 0.8f);
    EXPECT_TRUE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_TRUE(group.ignoreParentGroups);

    auto& panelRect = At<RectTransform>(root, "HUD/Panel");
    EXPECT_EQ(panelRect.anchorMin, Vector2(0.f, 0.f));
    EXPECT_EQ(panelRect.anchorMax, Vector2(1.f, 1.f));
    EXPECT_EQ(panelRect.pivot, Vector2(0.f, 1.f));
    EXPECT_EQ(panelRect.sizeDelta, Vector2(-20.f, -20.f));
    auto& panel = At<Image>(root, "HUD/Panel");
    EXPECT_EQ(panel.color, Color(0.f, 0.f, 0.f, 0.5f));
    EXPECT_FALSE(panel.raycastTarget);
    EXPECT_EQ(panel.sprite.get(), AssetAt<Sprite>("sprites/bar"));
    EXPECT_EQ(panel.type, Image::Type::Filled);
    EXPECT_EQ(panel.fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(panel.fillOrigin, 1);
    EXPECT_FALSE(panel.fillClockwise);
    EXPECT_TRUE(panel.preserveAspect);
    // Still the file's 0.4, although the volume slider has a listener that writes this fill and
    // the file sets that slider to 0.75. Giving the slider its value during a load must therefore
    // not reach the listener.
    EXPECT_EQ(panel.fillAmount(), 0.4f);
    auto& column = At<VerticalLayoutGroup>(root, "HUD/Panel");
    EXPECT_EQ(column.padding.left, 4);
    EXPECT_EQ(column.padding.right, 5);
    EXPECT_EQ(column.padding.top, 2);
    EXPECT_EQ(column.padding.bottom, 3);
    EXPECT_EQ(column.spacing, 6.f);
    EXPECT_EQ(column.childAlignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(column.reverseArrangement);
    EXPECT_TRUE(column.childControlWidth);
    EXPECT_TRUE(column.childControlHeight);
    EXPECT_FALSE(column.childForceExpandWidth);
    EXPECT_FALSE(column.childForceExpandHeight);

    auto& title = At<Text>(root, "HUD/Panel/Title");
    // The same holds for the title: the callsign field is loaded with "Eagle", but its onEndEdit
    // listener must not write that here until somebody edits the field.
    EXPECT_EQ(title.text, "Paused");
    EXPECT_EQ(title.font, "DejaVuSerif");
    EXPECT_EQ(title.fontSize, 24);
    EXPECT_EQ(title.fontStyle, FontStyle::Bold);
    EXPECT_EQ(title.alignment, TextAnchor::LowerRight);
    EXPECT_EQ(title.lineSpacing, 1.25f);
    EXPECT_FALSE(title.supportRichText);
    auto& element = At<LayoutElement>(root, "HUD/Panel/Title");
    EXPECT_TRUE(element.ignoreLayout);
    EXPECT_EQ(element.minWidth, 10.f);
    EXPECT_EQ(element.minHeight, 11.f);
    EXPECT_EQ(element.preferredWidth, 12.f);
    EXPECT_EQ(element.preferredHeight, 30.f);
    EXPECT_EQ(element.flexibleWidth, 1.f);
    EXPECT_EQ(element.flexibleHeight, 2.f);

    // The top-right anchor puts the button 30 px in from the HUD's corner (400, 300).
    auto& closeRect = At<RectTransform>(root, "HUD/Close");
    EXPECT_EQ(closeRect.anchorMin, Vector2(1.f, 1.f));
    EXPECT_EQ(closeRect.anchorMax, Vector2(1.f, 1.f));
    EXPECT_EQ(closeRect.sizeDelta, Vector2(40.f, 40.f));
    EXPECT_EQ(closeRect.anchoredPosition(), Vector2(-30.f, -30.f));
    // From the corner, 400 - 30 = 370 and 300 - 30 = 270. The canvas's scaleFactor of 1.5 does not
    // enter into a local position.
    EXPECT_EQ(closeRect.localPosition(), Vector3(370.f, 270.f, 0.f));
    auto& close = At<Button>(root, "HUD/Close");
    // The file gives this reference as an object with a path and a component type; other
    // references, such as the slider's fillRect, are a plain path.
    EXPECT_EQ(close.targetGraphic.get(), &At<Image>(root, "HUD/Close"));
    EXPECT_EQ(close.transition, Selectable::Transition::SpriteSwap);
    // The nested "colors" object names two members. Those are set and the others keep the defaults
    // of ColorBlock, which the next check samples.
    EXPECT_EQ(close.colors.pressedColor, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(close.colors.normalColor, ColorBlock{}.normalColor); // not in the file
    EXPECT_EQ(close.colors.fadeDuration, 0.25f);
    EXPECT_EQ(close.onClick.GetPersistentEventCount(), 3u);

    auto& volume = At<Slider>(root, "HUD/Volume");
    EXPECT_FALSE(volume.interactable);
    EXPECT_EQ(volume.minValue, 0.f);
    EXPECT_EQ(volume.maxValue, 1.f);
    EXPECT_FALSE(volume.wholeNumbers);
    EXPECT_EQ(volume.direction, Slider::Direction::BottomToTop);
    EXPECT_EQ(volume.fillRect.get(), &At<RectTransform>(root, "HUD/Volume/Fill"));
    // Not named in the file, so the reference stays empty; the slider has to work with a fill and
    // no handle.
    EXPECT_EQ(volume.handleRect.get(), nullptr);
    // The range is 0 to 1, so the filled share is (0.75 - 0) / (1 - 0) = 0.75. With BottomToTop
    // that share goes into the y of the fill's anchorMax, checked below, while x stays at 0.5, as
    // the file sets no fields on the fill.
    EXPECT_EQ(volume.value(), 0.75f);
    EXPECT_EQ(volume.onValueChanged.GetPersistentEventCount(), 1u);
    // The fill follows the value once the slider is enabled.
    EXPECT_EQ(At<RectTransform>(root, "HUD/Volume/Fill").anchorMax, Vector2(0.5f, 0.75f));
    // The anchors alone place the fill; an offset left over here would shift it away from the
    // slider's value.
    EXPECT_EQ(At<RectTransform>(root, "HUD/Volume/Fill").anchoredPosition(), Vector2(0.f));

    auto& mute = At<Toggle>(root, "HUD/Mute");
    EXPECT_FALSE(mute.isOn());
    // Here a plain path to the object is enough: the reference ends up at the Image on it, not at
    // its RectTransform.
    EXPECT_EQ(mute.graphic.get(), &At<Image>(root, "HUD/Mute/Check"));
    EXPECT_EQ(At<Image>(root, "HUD/Mute/Check").canvasAlpha, 0.f); // checkmark faded out

    auto& callsign = At<InputField>(root, "HUD/Callsign");
    EXPECT_EQ(callsign.textComponent.get(), &At<Text>(root, "HUD/Callsign/Label"));
    EXPECT_EQ(callsign.placeholder.get(), &At<Text>(root, "HUD/Callsign/Hint"));
    EXPECT_EQ(callsign.characterLimit, 8);
    EXPECT_FALSE(callsign.readOnly);
    EXPECT_EQ(callsign.text(), "Eagle");
    EXPECT_EQ(At<Text>(root, "HUD/Callsign/Label").text, "Eagle"); // the label mirrors it
    // The hint's Text is switched off because the field already holds text; the object itself is
    // not what is checked.
    EXPECT_FALSE(At<Text>(root, "HUD/Callsign/Hint").enabled);

    EXPECT_FALSE(ObjectAt(root, "HUD/Preview").activeSelf());
    // The object is inactive, yet the path lookup and GetComponent still have to reach it, or At
    // would throw.
    auto& preview = At<RawImage>(root, "HUD/Preview");
    EXPECT_EQ(preview.texture.get(), AssetAt<Texture2D>("textures/preview"));
    // As with the camera's rect, the y missing from the file is expected to be 0.
    EXPECT_EQ(preview.uvRect, (Rect{0.5f, 0.f, 0.5f, 1.f}));

    auto& row = At<HorizontalLayoutGroup>(root, "HUD/Row");
    EXPECT_EQ(row.spacing, 8.f);
    EXPECT_EQ(row.childAlignment, TextAnchor::UpperRight);
    EXPECT_FALSE(row.isVertical());

    auto& events = At<EventSystem>(root, "EventSystem");
    // This reference is to the object itself, so the plain path is compared with ObjectAt and not
    // with a component.
    EXPECT_EQ(events.firstSelectedGameObject.get(), &ObjectAt(root, "HUD/Close"));
    EXPECT_FALSE(events.sendNavigationEvents);
    EXPECT_EQ(events.pixelDragThreshold, 5);
}

// Drives the listeners of the tree under `root` and checks they reached that tree.
void ExpectListenersWork(Engine& engine, GameObject& root) {
    // To be called after ExpectShowcase, as it changes the tree. A failed ASSERT returns from this
    // function only, and the calling test goes on with its next line.
    auto& close = At<Button>(root, "HUD/Close");
    // Click is called directly, without a pointer event, so the HUD's blocksRaycasts being off
    // does not stand in its way. The button is a sibling of the panel, not its child, and stays
    // active when the panel is hidden.
    ASSERT_TRUE(close.Click());
    EXPECT_FALSE(ObjectAt(root, "HUD/Panel").activeSelf());
    // The source has playOnAwake off and nothing here calls Play, so the sound must come from
    // PlayOneShot. A muted source still counts as playing.
    EXPECT_TRUE(At<AudioSource>(root, "Crate").isPlaying()); // the one-shot
    // The click has set the door's trigger; the animator gets one frame to act on it before its
    // state is read.
    engine.Step();
    EXPECT_TRUE(At<Animator>(root, "Door").GetCurrentAnimatorStateInfo(0).IsName("Open"));

    // The slider's own value goes on to the panel's fill.
    At<Slider>(root, "HUD/Volume").SetValue(0.3f);
    // The panel was hidden by the click above and the slider is not interactable, but neither
    // keeps a value set from code from reaching the fill.
    EXPECT_EQ(At<Image>(root, "HUD/Panel").fillAmount(), 0.3f);

    // The toggle starts off and the preview hidden. The click turns the toggle on, and since this
    // listener has no "argument" in the file, the new state, true, goes to SetActive. The close
    // button's listener carries a fixed false instead.
    ASSERT_TRUE(At<Toggle>(root, "HUD/Mute").Click());
    EXPECT_TRUE(ObjectAt(root, "HUD/Preview").activeSelf());

    auto& callsign = At<InputField>(root, "HUD/Callsign");
    // The order is activate, type, deactivate: leaving the field is what ends the edit and runs
    // the onEndEdit listener that writes the title.
    callsign.ActivateInputField();
    // "Eagle" has 5 characters and " One" has 4, which makes 9 against a limit of 8, so the last
    // "e" is dropped. TypeText is still expected to return true, as part of the text was taken.
    ASSERT_TRUE(callsign.TypeText(" One"));
    callsign.DeactivateInputField();
    EXPECT_EQ(At<Text>(root, "HUD/Panel/Title").text, "Eagle On"); // cut to 8 characters

    // playOnAwake is off, so the video has to be started here. It loops, but the light goes off at
    // the first loop point and no listener turns it on again, so the condition below stays true
    // once it is met.
    At<VideoPlayer>(root, "Main Camera").Play();
    // The limit keeps a video that does not reach its end from holding up the test: RunUntil then
    // has to give false, and the assertion fails.
    ASSERT_TRUE(engine.RunUntil([&] { return !At<Light>(root, "Sun").enabled; }, 1.0));
}
} // namespace

TEST_F(EngineComponents, ASceneFileSetsEveryFieldAndBindsEveryListener) {
    SceneFiles::LoadScene(kShowcase);
    EXPECT_TRUE(engine.log().Errors().empty());
    // The fields come first: the listeners hide the panel, move the slider from 0.75 to 0.3 and
    // rewrite the title, so the opposite order would fail.
    ExpectShowcase(Root());
    ExpectListenersWork(engine, Root());
}

// The two dumps are compared with each other and not with kShowcase, whose layout is written by
// hand. Equal dumps could also come from a writer that leaves the same field out both times, so
// the reloaded tree goes through ExpectShowcase as well.
TEST_F(EngineComponents, DumpLoadDumpGivesTheSameTextAndKeepsEveryField) {
    SceneFiles::LoadScene(kShowcase);
    const std::string first = SceneFiles::DumpScene(engine.activeScene());
    // This replaces the first tree, so no reference into it may be kept past this line. The text
    // in first is a string of its own, and Root() finds the new tree.
    SceneFiles::LoadScene(first);
    ExpectShowcase(Root());
    // Taken before the listeners run, because they change fields that would show up in the dump.
    EXPECT_EQ(SceneFiles::DumpScene(engine.activeScene()), first);
    ExpectListenersWork(engine, Root());

    // A widget written as a prefab on its own and instanced under the same parent lands where
    // it was: the file carries its position, not an anchored position measured from the parent
    // it no longer has.
    auto prefab = SceneFiles::LoadPrefab(SceneFiles::DumpObject(ObjectAt(Root(), "HUD/Close")));
    // In numbers: the button lies at (370, 270) and its anchor is the HUD's corner at (400, 300),
    // so under the HUD its anchored position is (370 - 400, 270 - 300) = (-30, -30) again. The
    // prefab has to stay alive until this call has copied it.
    GameObject* again = Instantiate(prefab.get(), &ObjectAt(Root(), "HUD").transform());
    EXPECT_EQ(again->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-30.f, -30.f));
}

TEST_F(EngineComponents, InstantiateCopiesEveryFieldAndRetargetsListenersOntoTheCopy) {
    SceneFiles::LoadScene(kShowcase);
    GameObject* copy = Instantiate(&Root());
    // Without this the checks below could run on the original and still pass, saying nothing about
    // the copy.
    ASSERT_NE(copy, &Root());
    // Both trees exist now, so a reference in the copy that still led into the original would show
    // as a different address.
    ExpectShowcase(*copy);
    ExpectListenersWork(engine, *copy);
    // The original was left alone.
    EXPECT_TRUE(ObjectAt(Root(), "HUD/Panel").activeSelf());
    // Both checks look at things the listeners change. If the copy's listeners still pointed at
    // the original, the click would have hidden this panel and the end of the copy's video would
    // have switched this light off.
    EXPECT_TRUE(At<Light>(Root(), "Sun").enabled);

    // A widget copied under its parent keeps its place there: its anchored position follows the
    // copied Transform position instead of being applied before the copy has a parent.
    GameObject* again =
        Instantiate(&ObjectAt(Root(), "HUD/Close"), &ObjectAt(Root(), "HUD").transform());
    // The source is the original's button, which the listeners did not touch. It stays where it
    // is, so the HUD now holds two buttons at the same place.
    EXPECT_EQ(again->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-30.f, -30.f));
}
