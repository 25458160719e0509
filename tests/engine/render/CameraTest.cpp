#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {
Camera* MakeCamera(const char* name, const char* tag, bool cameraEnabled = true,
                   bool objectActive = true) {
    GameObject* go = GameObject::Create(name, false);
    go->tag = tag;
    auto* cam = go->AddComponent<Camera>();
    cam->enabled = cameraEnabled;
    go->SetActive(objectActive);
    return cam;
}
} // namespace

TEST(Camera, MainIsTheEnabledMainCameraOnAnActiveObject) {
    Engine engine;
    Camera* untagged = MakeCamera("Untagged", "Untagged");
    Camera* disabled = MakeCamera("Disabled", "MainCamera", false);
    MakeCamera("Inactive", "MainCamera", true, false);
    Camera* real = MakeCamera("Real", "MainCamera");

    EXPECT_EQ(Camera::main(), real);
    EXPECT_EQ(Camera::allCamerasCount(), 2); // untagged and real
    EXPECT_EQ(Camera::allCameras().front(), untagged);

    real->enabled = false;
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->enabled = true;
    EXPECT_EQ(Camera::main(), disabled);
    // The tag is read when asked, not when the camera was enabled.
    disabled->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    untagged->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), untagged);
}

TEST(Camera, DefaultsAndSettableClipPlanes) {
    Engine engine;
    Camera* cam = MakeCamera("Main", "MainCamera");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 1000.f);

    const Matrix4x4 before = cam->projectionMatrix();
    Camera::main()->farClipPlane = 100.f;
    EXPECT_FLOAT_EQ(cam->farClipPlane, 100.f);
    // The far plane reaches the projection: a point 100 units ahead lands on clip depth 1.
    const Matrix4x4 after = cam->projectionMatrix();
    EXPECT_NE(before, after);
    const Vector4 clip = after * Vector4{0.f, 0.f, -100.f, 1.f}; // GL camera space looks down -Z
    EXPECT_NEAR(clip.z / clip.w, 1.f, 1e-5f);
}

TEST(Camera, ViewportPointsFollowTheCameraTransform) {
    Engine engine;
    Camera* cam = MakeCamera("Main", "MainCamera");
    cam->transform().SetPosition({1.f, 2.f, 3.f});
    cam->transform().SetRotation(Euler(0.f, 90.f, 0.f)); // looking along +X

    const Vector3 ahead = cam->WorldToViewportPoint({11.f, 2.f, 3.f});
    EXPECT_TRUE(ApproxEqual(ahead, Vector3{0.5f, 0.5f, 10.f})) << ahead.x << " " << ahead.y;
    // Something above the line of sight is in the upper half; to the camera's right (world -Z
    // when facing +X) in the right half.
    EXPECT_GT(cam->WorldToViewportPoint({11.f, 4.f, 3.f}).y, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({11.f, 2.f, 1.f}).x, 0.5f);

    for (Vector3 v : {Vector3{0.1f, 0.9f, 5.f}, Vector3{0.75f, 0.25f, 40.f}}) {
        const Vector3 world = cam->ViewportToWorldPoint(v);
        EXPECT_TRUE(ApproxEqual(cam->WorldToViewportPoint(world), v));
    }
    const Vector3 screen = cam->WorldToScreenPoint({11.f, 2.f, 3.f});
    EXPECT_FLOAT_EQ(screen.x, 640.f); // headless screen 1280 x 720
    EXPECT_FLOAT_EQ(screen.y, 360.f);
}

// What a camera sees follows every change of layers, of its mask and of the renderers, frame
// by frame, with nothing changing in between.
TEST(RenderWorld, WhatACameraSeesFollowsLayersMaskAndRenderers) {
    Engine engine;
    Camera* cam = MakeCamera("Main", "MainCamera");
    cam->cullingMask = 1u << 0;
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    GameObject* sphere = CreatePrimitive(PrimitiveType::Sphere);
    MeshRenderer* cubeRenderer = cube->GetComponent<MeshRenderer>();
    MeshRenderer* sphereRenderer = sphere->GetComponent<MeshRenderer>();
    auto seen = [&] {
        engine.Step();
        return RenderWorld::Current().nullBackend()->lastFrame().cameras.at(0).renderers;
    };
    EXPECT_EQ(seen(), 2);
    EXPECT_EQ(seen(), 2);
    sphere->SetLayer(8);
    EXPECT_EQ(seen(), 1);
    EXPECT_FALSE(sphereRenderer->isVisible());
    EXPECT_TRUE(cubeRenderer->isVisible());
    cam->cullingMask |= 1u << 8;
    EXPECT_EQ(seen(), 2);
    EXPECT_TRUE(sphereRenderer->isVisible());
    cubeRenderer->enabled = false;
    EXPECT_EQ(seen(), 1);
    EXPECT_FALSE(cubeRenderer->isVisible());
    CreatePrimitive(PrimitiveType::Quad);
    EXPECT_EQ(seen(), 2);
    cubeRenderer->enabled = true;
    EXPECT_EQ(seen(), 3);
    Destroy(sphere);
    EXPECT_EQ(seen(), 3); // destroyed at the end of the frame
    EXPECT_EQ(seen(), 2);

    // Switched off after a frame, a renderer still counts as drawn in that frame, not after.
    cubeRenderer->enabled = false;
    EXPECT_TRUE(cubeRenderer->isVisible());
    EXPECT_EQ(seen(), 1);
    EXPECT_FALSE(cubeRenderer->isVisible());
}

// Drawn means drawn by any camera of the latest frame, however many cameras there are; a
// camera switched off draws nothing from the next frame on.
TEST(RenderWorld, ARendererIsVisibleWhileSomeCameraDrawsIt) {
    Engine engine;
    std::vector<Camera*> cams;
    for (int i = 0; i < 70; ++i) {
        cams.push_back(MakeCamera("Cam", "Untagged"));
        cams.back()->cullingMask = 0;
    }
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->SetLayer(8);
    MeshRenderer* renderer = cube->GetComponent<MeshRenderer>();
    engine.Step();
    EXPECT_FALSE(renderer->isVisible());
    for (size_t seer : {size_t(3), size_t(69)}) {
        SCOPED_TRACE(seer);
        cams[seer]->cullingMask = 1u << 8;
        engine.Step();
        EXPECT_TRUE(renderer->isVisible());
        cams[seer]->enabled = false;
        EXPECT_TRUE(renderer->isVisible());
        engine.Step();
        EXPECT_FALSE(renderer->isVisible());
        cams[seer]->enabled = true;
        engine.Step();
        EXPECT_TRUE(renderer->isVisible());
        cams[seer]->cullingMask = 0;
        engine.Step();
        EXPECT_FALSE(renderer->isVisible());
    }
}

TEST(RenderWorld, DrawsCamerasByDepthWithTheRenderersTheySee) {
    Engine engine;
    Camera* front = MakeCamera("Front", "Untagged");
    front->depth = 5.f;
    Camera* back = MakeCamera("Back", "MainCamera");
    back->depth = -1.f;
    back->cullingMask = 1u << 0; // default layer only

    CreatePrimitive(PrimitiveType::Cube);
    GameObject* onLayer8 = CreatePrimitive(PrimitiveType::Sphere);
    onLayer8->SetLayer(8);
    GameObject* hidden = CreatePrimitive(PrimitiveType::Capsule);
    hidden->GetComponent<MeshRenderer>()->enabled = false;
    GameObject* inactive = CreatePrimitive(PrimitiveType::Quad);
    inactive->SetActive(false);

    engine.Step();
    const auto& frame = RenderWorld::Current().nullBackend()->lastFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].camera.get(), back);
    EXPECT_EQ(frame.cameras[0].renderers, 1);
    EXPECT_EQ(frame.cameras[1].camera.get(), front);
    EXPECT_EQ(frame.cameras[1].renderers, 2);
    EXPECT_TRUE(onLayer8->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(hidden->GetComponent<MeshRenderer>()->isVisible());

    // A destroyed renderer leaves the world; a disabled camera draws nothing.
    Destroy(onLayer8);
    front->enabled = false;
    engine.Step();
    engine.Step();
    EXPECT_EQ(RenderWorld::Current().rendererCount(), 1u);
    const auto& later = RenderWorld::Current().nullBackend()->lastFrame();
    ASSERT_EQ(later.cameras.size(), 1u);
    EXPECT_EQ(later.cameras[0].camera.get(), back);
    EXPECT_EQ(front->renderedFrames(), 1);
}
