/*
 * Keeps one CPU image for the screen and one for each render texture used, and turns camera draws
 * and blits into pixel writes on them. DrawCamera and Blit both find their target through ImageOf,
 * where null means the screen. Images are created on first use and resized when the target's size
 * no longer matches.
 */
#include "PixelBackend.h"

#include <stdexcept>
#include <vector>
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "kits/effects/VisionShaders.h"

void PixelBackend::BeginFrame(int screenWidth, int screenHeight) {
    if (screen_.width() != screenWidth || screen_.height() != screenHeight)
        screen_.Reinitialize(screenWidth, screenHeight);
}

engine::Texture2D& PixelBackend::ImageOf(const engine::RenderTexture* target) {
    if (!target) return screen_;
    auto& image = images_[target->GetInstanceID()];
    // The lookup above inserts a null pointer for a new target, filled here. Images live on the
    // heap, so a reference Blit already holds stays valid when another insert rehashes the map.
    if (!image) image = std::make_unique<engine::Texture2D>(target->width(), target->height());
    if (image->width() != target->width() || image->height() != target->height())
        image->Reinitialize(target->width(), target->height());
    return *image;
}

const engine::Texture2D& PixelBackend::Readable(const engine::Texture& texture) {
    if (auto* picture = dynamic_cast<const engine::Texture2D*>(&texture)) return *picture;
    if (auto* target = dynamic_cast<const engine::RenderTexture*>(&texture)) return ImageOf(target);
    throw std::invalid_argument("PixelBackend: unknown texture kind");
}

void PixelBackend::DrawCamera(const engine::CameraDraw& draw) {
    engine::Texture2D& image = ImageOf(draw.target);
    std::vector<engine::Color> fill(size_t(image.width()) * size_t(image.height()),
                                    draw.camera->backgroundColor);
    // Alpha is forced to 1, whatever the background colour holds.
    for (auto& c : fill)
        c.a = 1.f;
    image.SetPixels(std::span<const engine::Color>(fill));
}

void PixelBackend::Blit(const engine::Texture& source, engine::RenderTexture* destination,
                        const engine::Material* material, int) {
    const engine::Texture2D& from = Readable(source);
    engine::Texture2D& to = ImageOf(destination);
    // ShadeOnCpu returns false for a material it does not handle, and the blit then falls through
    // to the plain copy.
    if (material && visionfx::ShadeOnCpu(*material, from, to)) return;
    if (to.width() != from.width() || to.height() != from.height())
        to.Reinitialize(from.width(), from.height());
    to.SetPixels(std::span<const std::uint8_t>(from.pixels()));
}
