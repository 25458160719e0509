/*
 * Follows pictures from encoded bytes or files into Texture2D, Sprite, Material and RenderTexture
 * objects. The first tests work in memory on a four-pixel PNG whose colours all differ, so a
 * flipped or swapped row is noticed at once. The RenderAssets tests write a small content folder,
 * then create an Engine, set the content root and register the loaders, and only then load by
 * path. They separate a path that yields nothing, which is null without a logged error, from a
 * broken file, which is null with one.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>
#include <stb_image_write.h>
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
// The writer callback for stb_image_write, with the output vector as its context. It appends
// instead of assigning, so output that arrives in several pieces is kept whole.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data),
                static_cast<std::uint8_t*>(data) + size);
}

// 2 x 2 PNG: top row red, green; bottom row blue, white.
std::vector<std::uint8_t> TwoByTwoPng() {
    const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};
    std::vector<std::uint8_t> png;
    // The last argument is the row length in bytes: 2 pixels of 4 bytes make 8.
    stbi_write_png_to_func(&Append, &png, 2, 2, 4, pixels, 8);
    return png;
}
} // namespace

TEST(Texture2D, LoadImageKeepsFileRowsAndReadsPixelsFromTheBottomLeft) {
    Texture2D texture;
    // Compared only as "greater than before", since the amount by which a load raises the version
    // is not part of the contract.
    const auto before = texture.version();
    ASSERT_TRUE(texture.LoadImage(TwoByTwoPng()));
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_GT(texture.version(), before);
    EXPECT_EQ(texture.pixels()[0], 255); // first stored pixel: the file's top-left (red)
    // Storage begins with the top row, but y counts upwards, so the stored row is height - 1 - y.
    // For y = 0 that is row 1, whose first pixel is blue.
    EXPECT_EQ(texture.GetPixel(0, 0), Color::blue());           // bottom-left
    EXPECT_EQ(texture.GetPixel(1, 1), Color::green());          // top-right
    EXPECT_EQ(texture.GetPixel(9, -3), texture.GetPixel(1, 0)); // clamped
    // By the same flip, (0, 1) is stored row 0, so the write lands on the very first bytes.
    texture.SetPixel(0, 1, Color::black());
    EXPECT_EQ(texture.pixels()[0], 0);
}

TEST(Texture2D, RefusesBadInputAndKeepsItsContents) {
    // A size unlike that of the test picture, so that any part of a refused load would show in the
    // width or the pixel count.
    Texture2D texture(3, 1);
    const std::vector<std::uint8_t> junk{1, 2, 3, 4, 5};
    EXPECT_FALSE(texture.LoadImage(junk));
    EXPECT_FALSE(texture.LoadImage({}));
    // A valid header claiming more pixels than allowed is refused before decoding.
    std::vector<std::uint8_t> huge = TwoByTwoPng();
    // The signature (8 bytes), chunk length (4) and type (4) come first, which puts the width at
    // byte 16 and the height at byte 20. A high byte of 0x7f turns 2 into 0x7f000002, over two
    // thousand million.
    huge[16] = huge[20] = 0x7f; // IHDR width and height high bytes
    EXPECT_FALSE(texture.LoadImage(huge));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.pixels().size(), 12u);

    // Four pixels need 16 bytes, so 15 is one short. The 3 x 1 texture below needs 12 and refuses
    // 4. A wrong size here is a caller's mistake and throws, while bad picture data only returns
    // false.
    EXPECT_THROW(Texture2D::CreateFromRgba(2, 2, std::vector<std::uint8_t>(15)),
                 std::invalid_argument);
    EXPECT_THROW(texture.SetPixels(std::vector<std::uint8_t>(4)), std::invalid_argument);
    auto made = Texture2D::CreateFromRgba(1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(made->GetPixel(0, 1).r, 1.f / 255.f); // first row is the top
}

TEST(Sprite, RectPivotAndTextureCoordinates) {
    Engine engine;
    Texture2D* sheet = Resources::Add("textures/sheet", std::make_unique<Texture2D>(200, 100));
    Sprite* icon = Resources::Add(
        "sprites/icon", Sprite::Create(sheet, Rect{100.f, 50.f, 50.f, 50.f}, {0.5f, 0.f}));
    EXPECT_EQ(icon->name, "icon");
    EXPECT_EQ(icon->texture.get(), sheet);
    // Each value is the pixel rectangle divided by the texture size: 100 / 200, 50 / 100, 50 / 200
    // and 50 / 100.
    EXPECT_EQ(icon->uvRect(), (Rect{0.5f, 0.5f, 0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(icon->size().x, 0.5f); // 50 pixels at 100 per unit
    // Without a rectangle the sprite takes the whole texture.
    EXPECT_EQ(Sprite::Create(sheet)->rect, (Rect{0.f, 0.f, 200.f, 100.f}));

    Resources::Remove("textures/sheet");
    EXPECT_EQ(icon->texture.get(), nullptr); // the sprite outlives its texture harmlessly
    // The coordinates depend on the texture's size, so with the texture gone an empty rectangle is
    // returned.
    EXPECT_EQ(icon->uvRect(), Rect{});
}

TEST(RenderAssets, LoadsPicturesFromTheContentFolderOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const fs::path root =
        fs::temp_directory_path() / ("render-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "ui");
    const auto png = TwoByTwoPng();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(root / "ui" / "machine.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A real picture placed just above the content root, so that a null result for it can't be put
    // down to a missing file.
    std::ofstream(root / "secret.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    Engine engine;
    Resources::SetContentRoot((root / "ui").string());
    RegisterRenderAssetLoaders();
    // The extension may be left out, as here, or given, as for the sprite below.
    Texture2D* texture = Resources::Load<Texture2D>("machine");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    Sprite* sprite = Resources::Load<Sprite>("machine.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect.width, 2.f);

    // From the content root "ui", the relative paths with dots lead up to secret.png, one of them
    // through a folder that doesn't exist. The absolute path must not replace the root, and the
    // last name is simply not there.
    for (const char* path :
         {"../secret", "../secret.png", "/etc/passwd", "a/../../secret", "missing"})
        EXPECT_EQ(Resources::Load<Texture2D>(path), nullptr) << path;
    fs::remove_all(root);
}

TEST(RenderAssets, LoadsMaterialFilesWithTheirTextureAndRefusesBrokenOnes) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("render-materials-" + std::to_string(::getpid()));
    fs::create_directories(root / "materials");
    const auto png = TwoByTwoPng();
    std::ofstream(root / "gun.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The texture is named like any other resource, from the content root and without extension,
    // not relative to the material's own folder.
    std::ofstream(root / "materials" / "gun.json")
        << R"({"shader": "Unlit", "color": [1, 0.5, 0.25, 1], "mainTexture": "gun"})";
    std::ofstream(root / "materials" / "plain.json") << "{}";
    std::ofstream(root / "materials" / "tiled.json")
        << R"({"mainTexture": "gun", "mainTextureScale": [20, 8], "mainTextureOffset": [0.5, 0]})";
    // This file and the next three each break one thing: a scale with one number, a colour with
    // only two, a texture that doesn't exist, and JSON that ends early.
    std::ofstream(root / "materials" / "odd.json") << R"({"mainTextureScale": [2]})";
    std::ofstream(root / "materials" / "bad.json") << R"({"color": [1, 2]})";
    std::ofstream(root / "materials" / "lost.json") << R"({"mainTexture": "nothing"})";
    std::ofstream(root / "materials" / "cut.json") << R"({"shader": )";

    Engine engine;
    Resources::SetContentRoot(root.string());
    RegisterRenderAssetLoaders();
    Material* gun = Resources::Load<Material>("materials/gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->shader, "Unlit");
    EXPECT_EQ(gun->color.g, 0.5f);
    // The material refers to the cached texture asset itself and does not load a second copy.
    EXPECT_EQ(gun->mainTexture.get(), Resources::Load<Texture2D>("gun"));
    EXPECT_EQ(Resources::Load<Material>("materials/gun"), gun) << "one shared asset";
    Material* plain = Resources::Load<Material>("materials/plain");
    ASSERT_NE(plain, nullptr);
    // An empty object is a valid material file; what it leaves out takes the default, here the
    // standard shader and a scale of 1.
    EXPECT_EQ(plain->shader, "Standard");
    EXPECT_EQ(plain->mainTextureScale, Vector2(1.f, 1.f));
    Material* tiled = Resources::Load<Material>("materials/tiled");
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->mainTextureScale, Vector2(20.f, 8.f));
    EXPECT_EQ(tiled->mainTextureOffset, Vector2(0.5f, 0.f));

    EXPECT_EQ(Resources::Load<Material>("materials/missing"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("../materials/gun"), nullptr);
    // Checked before the broken files are loaded, because those add errors to the same log.
    EXPECT_TRUE(engine.log().Errors().empty());
    for (const char* broken :
         {"materials/bad", "materials/lost", "materials/cut", "materials/odd"}) {
        EXPECT_EQ(Resources::Load<Material>(broken), nullptr) << broken;
        // The message names the file with its extension, which the requested path doesn't have.
        EXPECT_TRUE(engine.log().Contains(std::string(broken) + ".json")) << broken;
    }
    fs::remove_all(root);
}

// A render texture file gives one target, found both as a render texture (a video player's
// target) and as a plain texture (a raw image's); other files are none, broken ones an error.
TEST(RenderAssets, RenderTextureFilesGiveOneTargetForEveryTextureField) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("render-targets-" + std::to_string(::getpid()));
    fs::create_directories(root / "textures");
    std::ofstream(root / "textures" / "screen.json")
        << R"({"renderTexture": {"width": 64, "height": 36}})";
    // The same extension serves for materials and render textures. Without a "renderTexture" entry
    // the file is no texture, which is not an error.
    std::ofstream(root / "textures" / "material.json") << R"({"shader": "Unlit"})";
    std::ofstream(root / "textures" / "huge.json")
        << R"({"renderTexture": {"width": 100000, "height": 100000}})";
    std::ofstream(root / "textures" / "flat.json")
        << R"({"renderTexture": {"width": 8, "height": 8, "depth": 7}})";

    Engine engine;
    Resources::SetContentRoot(root.string());
    RegisterRenderAssetLoaders();
    // Loaded by the base type first, so the second request must find the same object instead of
    // creating a target of its own.
    Texture* shown = Resources::Load<Texture>("textures/screen");
    RenderTexture* target = Resources::Load<RenderTexture>("textures/screen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(shown, target);
    EXPECT_EQ(target->width(), 64);
    EXPECT_EQ(target->height(), 36);
    // The file gives no depth, so it falls back to 0. A depth of 7, as in flat.json, is refused.
    EXPECT_EQ(target->depth(), 0);
    EXPECT_EQ(Resources::Load<Texture>("textures/material"), nullptr);
    EXPECT_EQ(Resources::Load<RenderTexture>("../textures/screen"), nullptr);
    EXPECT_TRUE(engine.log().Errors().empty());
    for (const char* broken : {"textures/huge", "textures/flat"}) {
        EXPECT_EQ(Resources::Load<RenderTexture>(broken), nullptr) << broken;
        EXPECT_TRUE(engine.log().Contains(std::string(broken) + ".json")) << broken;
    }

    // Pixels written from the CPU are kept for the backend, and only of the texture's size.
    const std::vector<std::uint8_t> frame(size_t(64) * 36 * 4, 200);
    target->SetPixels(frame);
    EXPECT_EQ(target->pixels(), frame);
    // The version goes up with each accepted write. The refused 16-byte write below leaves it at
    // 1, so the number changes only when there are new pixels.
    EXPECT_EQ(target->pixelsVersion(), 1u);
    EXPECT_THROW(target->SetPixels(std::vector<std::uint8_t>(16)), std::invalid_argument);
    EXPECT_EQ(target->pixelsVersion(), 1u);
    fs::remove_all(root);
}
