#pragma once
// NullRenderBackend: draws nothing and remembers what it was asked to draw, for tests and the
// headless runs. The last frame is kept in full; totals run over the whole run.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    struct CameraRecord {
        Ref<Camera> camera;
        int renderers = 0;
        int lights = 0;
        int effects = 0;
        Ref<RenderTexture> target;
    };
    struct BlitRecord {
        Ref<Texture> source;
        Ref<RenderTexture> destination; // null: the screen
        Ref<Material> material;
    };
    struct Frame {
        int screenWidth = 0, screenHeight = 0;
        std::vector<CameraRecord> cameras; // in drawing order
        std::vector<BlitRecord> blits;
        int quads = 0;
        int triangles = 0;              // of DrawTriangles calls
        std::vector<std::string> texts; // the labels drawn, in order (a lone caret is none)
    };

    const char* name() const override { return "null"; }

    // The most recently finished frame (empty before the first).
    const Frame& lastFrame() const { return last_; }
    std::uint64_t framesDrawn() const { return frames_; }
    std::uint64_t totalCameraDraws() const { return cameraDraws_; }
    std::uint64_t totalBlits() const { return blits_; }
    std::uint64_t totalQuads() const { return quads_; }

    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraDraw& draw) override;
    void Blit(const Texture& source, RenderTexture* destination, const Material* material,
              int pass) override;
    void DrawQuad(const QuadDraw& quad) override;
    void DrawTriangles(const TrianglesDraw& triangles) override;
    void DrawText(const TextDraw& text) override;
    void EndFrame() override;

private:
    Frame current_, last_;
    size_t texts_ = 0; // labels drawn so far this frame (current_.texts keeps older strings)
    std::uint64_t frames_ = 0, cameraDraws_ = 0, blits_ = 0, quads_ = 0;
};

} // namespace engine
