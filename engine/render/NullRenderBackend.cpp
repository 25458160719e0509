/*
 * Records a frame's draw calls in current_ and swaps it with last_ when the frame ends, which is
 * where readers find it. BeginFrame has to come first, because the swap leaves an older frame's
 * data in current_. The run totals are separate counters that a new frame does not reset.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void NullRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    current_.screenWidth = screenWidth;
    current_.screenHeight = screenHeight;
    current_.cameras.clear();
    current_.blits.clear();
    current_.quads = 0;
    current_.triangles = 0;
    texts_ = 0; // the strings stay for reuse: a steady frame's labels allocate nothing
}

void NullRenderBackend::DrawCamera(const CameraDraw& draw) {
    ++cameraDraws_;
    // The spans are reduced to counts, since they can view lists the caller refills for its next
    // camera.
    current_.cameras.push_back({Ref<Camera>(const_cast<Camera*>(draw.camera)),
                                int(draw.renderers.size()), int(draw.lights.size()),
                                int(draw.effects.size()), Ref<RenderTexture>(draw.target)});
}

void NullRenderBackend::Blit(const Texture& source, RenderTexture* destination,
                             const Material* material, int pass) {
    ++blits_;
    current_.blits.push_back({Ref<Texture>(const_cast<Texture*>(&source)),
                              Ref<RenderTexture>(destination),
                              Ref<Material>(const_cast<Material*>(material))});
}

void NullRenderBackend::DrawQuad(const QuadDraw& quad) {
    ++quads_;
    ++current_.quads;
}

void NullRenderBackend::DrawTriangles(const TrianglesDraw& triangles) {
    // Three vertices make one triangle, so 6 vertices add 2.
    current_.triangles += int(triangles.vertices.size() / 3);
}

void NullRenderBackend::DrawText(const TextDraw& text) {
    if (text.text.empty()) return;
    std::vector<std::string>& texts = current_.texts;
    if (texts_ < texts.size()) {
        // Most labels read the same every frame: copy only those that changed.
        if (texts[texts_] != text.text) texts[texts_].assign(text.text);
    } else
        texts.emplace_back(text.text);
    ++texts_;
}

void NullRenderBackend::EndFrame() {
    ++frames_;
    // The strings kept here come from the frame before last: if it had 5 labels and this one 3,
    // the last two go now.
    current_.texts.resize(texts_);
    std::swap(last_, current_);
}

} // namespace engine
