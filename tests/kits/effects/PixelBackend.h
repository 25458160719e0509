#pragma once
// PixelBackend: a tiny software render backend for the filter tests. It keeps real pixels for
// the screen and for every render texture: a camera fills its target with its background colour
// (scene geometry is not drawn; a flat picture is all a pixel filter needs), a blit through a
// vision-filter material runs the filter's CPU shader, any other blit copies.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

class PixelBackend : public engine::RenderBackend {
public:
    // The screen as the last frame left it.
    const engine::Texture2D& screen() const { return screen_; }

    const char* name() const override { return "pixels"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const engine::CameraDraw& draw) override;
    void Blit(const engine::Texture& source, engine::RenderTexture* destination,
              const engine::Material* material, int pass) override;
    void DrawQuad(const engine::QuadDraw&) override {}

private:
    engine::Texture2D& ImageOf(const engine::RenderTexture* target); // null: the screen
    const engine::Texture2D& Readable(const engine::Texture& texture);

    engine::Texture2D screen_;
    std::unordered_map<std::uint64_t, std::unique_ptr<engine::Texture2D>> images_;
};
