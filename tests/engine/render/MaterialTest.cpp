/*
 * Covers how materials are shared and how their values are stored. A renderer starts from a shared
 * asset and gets its own copy the first time material() is called, which also replaces its
 * sharedMaterial. The second test works on a lone Material and its named values and keywords.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

TEST(Material, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
    Engine engine;
    // The resource store takes ownership and the returned pointer only refers to the asset. The
    // last part of the path becomes its name, from which the copy is later called "cone
    // (Instance)".
    Material* shared = Resources::Add("materials/cone", std::make_unique<Material>("Transparent"));
    shared->SetFloat("_Glow", 2.f);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // This call has a side effect: it makes the copy and puts it in the renderer's sharedMaterial.
    // Code that only wants to look at the common asset should read sharedMaterial instead.
    Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->shader, "Transparent");
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 2.f);
    EXPECT_EQ(own->name, "cone (Instance)");
    own->color = Color{255.f, 0.f, 0.f, 0.1f}; // HDR colours are kept as given
    own->SetFloat("_Glow", 5.f);

    EXPECT_EQ(shared->color, Color::white());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 2.f);
    EXPECT_EQ(b->sharedMaterial.get(), shared);
    EXPECT_EQ(a->sharedMaterial.get(), own); // the renderer now shows its copy
    EXPECT_EQ(a->material(), own);           // made once
    EXPECT_FLOAT_EQ(a->material()->GetColor("_Color").r, 255.f);

    // Giving the renderer another shared material makes the next material() copy that one.
    auto* other = Resources::Add("materials/other", std::make_unique<Material>("Unlit"));
    a->sharedMaterial = other;
    EXPECT_EQ(a->material()->shader, "Unlit");

    // Without any material, the copy is of the engine's default.
    EXPECT_EQ(GameObject::Create("C")->AddComponent<MeshRenderer>()->material()->shader,
              "Standard");
}

TEST(Material, NamedProperties) {
    Engine engine;
    Material m("Hidden/Brightness");
    EXPECT_FALSE(m.HasProperty("_Brightness"));
    // Reading a name that was never set gives 0 rather than an error, so HasProperty is the way to
    // tell an unset value from a stored zero.
    EXPECT_FLOAT_EQ(m.GetFloat("_Brightness"), 0.f);
    m.SetFloat("_Brightness", 1.5f);
    m.SetFloat("_Brightness", 0.75f); // overwrites
    m.SetInt("_Passes", 3);
    m.SetColor("_Tint", Color::green());
    m.SetColor("_Color", Color::red()); // the main colour
    EXPECT_TRUE(m.HasProperty("_Brightness"));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Brightness"), 0.75f);
    EXPECT_EQ(m.GetInt("_Passes"), 3);
    EXPECT_EQ(m.GetColor("_Tint"), Color::green());
    EXPECT_EQ(m.color, Color::red());
    // The second _Brightness replaced the first, and _Color went to the color field instead of the
    // table, so five set calls leave three entries.
    EXPECT_EQ(m.properties().size(), 3u); // _Brightness, _Passes, _Tint

    m.EnableKeyword("NIGHT");
    // Keywords form a set and are not counted: enabling one twice keeps a single entry, and one
    // disable removes it.
    m.EnableKeyword("NIGHT");
    EXPECT_TRUE(m.IsKeywordEnabled("NIGHT"));
    EXPECT_EQ(m.keywords().size(), 1u);
    m.DisableKeyword("NIGHT");
    EXPECT_FALSE(m.IsKeywordEnabled("NIGHT"));
}
