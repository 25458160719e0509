// The OpenGL 3.3 core render backend: meshes with their materials under one directional light,
// fog, image effects as shader passes, and the screen-space quads and texts of the overlays.
// GPU copies of meshes and textures are kept by instance id and refreshed when their version
// moves on; copies of objects that are gone are dropped every few hundred frames.
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectShaders.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/window/TextAtlas.h"
#include "engine/window/WindowImpl.h"

namespace engine {

namespace {

// vDistance is the straight distance from the eye, not the depth, so fog does not shift as the
// camera turns. Normalising a zero normal is undefined, so it becomes a zero vector and the shadow
// lookup then gets no offset. The attribute locations 0, 1 and 2 must match the layout set up in
// MeshOf.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uView, uProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightMatrix;  // world to shadow-map coordinates (0..1 in x, y and depth)
uniform float uNormalBias;  // world units the shadow lookup moves off the surface
out vec3 vNormal;
out vec2 vUv;
out float vDistance;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec4 view = uView * world;
    vDistance = length(view.xyz);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadow = uLightMatrix * vec4(world.xyz + n * uNormalBias, 1.0);
    gl_Position = uProj * view;
}
)";

// The order is texture times colour, light, fog, then the fade to the far colour. Shadows dim only
// the direct light, never the ambient part, and are looked up only for surfaces that face the
// light. Linear fog from 10 to 50 keeps (50 - 20) / 40 = 0.75 of the surface colour at distance
// 20. With the far plane at 100 the last fade begins at 80.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vDistance;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uFlipV;
uniform vec4 uUvTransform; // scale xy, offset zw
uniform int uLit;
uniform vec3 uToLight;     // world direction towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;   // 0 none, 1 hard (one comparison), 2 soft (filtered comparisons)
uniform float uShadowTexel; // one texel of the shadow map in its 0..1 coordinates
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogColor;
uniform vec3 uFarColor;
uniform float uFar;
out vec4 fragColor;

// How much of the sun reaches this point: 1 in the open, 0 in full shadow. Points outside the
// shadow map are in the open.
float SunVisible() {
    if (uShadowMode == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    // Four filtered comparisons (each weighs 2 x 2 texels) a texel and a half apart: a soft edge
    // for a quarter of the lookups of a 3 x 3 pattern, which software renderers feel.
    float sum = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            sum += texture(uShadowMap,
                           vec3(p.xy + (vec2(x, y) - 0.5) * 1.5 * uShadowTexel, p.z));
    return sum / 4.0;
}

void main() {
    vec2 uv = vUv * uUvTransform.xy + uUvTransform.zw;
    if (uFlipV == 1) uv.y = 1.0 - uv.y;
    vec4 base = uColor;
    if (uHasTexture == 1) base *= texture(uTexture, uv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float direct = max(dot(n, uToLight), 0.0);
        if (direct > 0.0) direct *= SunVisible();
        rgb *= uAmbient + uLightColor * direct;
    }
    float d = vDistance;
    float keep = 1.0;
    if (uFogMode == 1) keep = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001);
    else if (uFogMode == 2) keep = exp(-uFogParams.x * d);
    else if (uFogMode == 3) keep = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    rgb = mix(uFogColor, rgb, clamp(keep, 0.0, 1.0));
    // Everything fades into the distance colour over the last fifth before the far clip plane,
    // so nothing pops in or out at the edge of view.
    rgb = mix(rgb, uFarColor, smoothstep(0.8 * uFar, uFar, d));
    fragColor = vec4(rgb, base.a);
}
)";

// The depth pass from the sun: only the depth of the shadow casters is written.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// Has nothing to write: the depth comes from the rasteriser, and the shadow framebuffer has no
// colour attachment.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Takes positions that are already in -1..1, so it needs no matrices. The flat program and the
// effect programs share it, and all of them read the four floats per vertex kept in flatVbo_.
constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos; // normalised device coordinates
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Mode 2 uses only the red channel and multiplies it into the alpha: a pixel covered by half (0.5)
// under a text colour with alpha 0.8 is blended with 0.4. DrawText asks for mode 2, textured quads
// and triangles for 1, the caret and untextured shapes for 0.
constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uMode; // 0 flat colour, 1 texture, 2 coverage in the red channel (text)
out vec4 fragColor;
void main() {
    if (uMode == 1) fragColor = uColor * texture(uTexture, vUv);
    else if (uMode == 2) fragColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).r);
    else fragColor = uColor;
}
)";

// EffectProgram joins this head, a body that defines Shade, and kEffectMain, in that order: the
// body can then use uSource and vUv, and Shade is defined before main calls it.
constexpr const char* kEffectHead = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
)";

// gl_FragCoord lies on pixel centres, so floor turns 10.5 into pixel 10. Shade receives whole
// pixel positions counted from the bottom-left of the target.
constexpr const char* kEffectMain = R"(
void main() {
    fragColor = Shade(texture(uSource, vUv), floor(gl_FragCoord.xy));
}
)";

// Returns the picture unchanged; EffectProgram also takes it for names that FindEffectShader does
// not know.
constexpr const char* kCopyBody = "vec4 Shade(vec4 source, vec2 pixel) { return source; }\n";

// Returns 0 on failure, after logging the driver's message under the label. The failed shader
// object is deleted here, so the caller only has to free results other than 0. Messages longer
// than the buffer are cut.
GLuint Compile(GLenum kind, const std::string& source, const std::string& label) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError("Shader " + label + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 when a stage or the link fails. Callers read 0 as "cannot be drawn": the mesh, shadow
// and flat drawing is skipped, and Blit turns to the copy program.
GLuint Link(const std::string& vertex, const std::string& fragment, const std::string& label) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
    // Both stages are compiled before this test, so errors in both are logged in one go; the stage
    // that did compile must still be freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::LogError("Shader " + label + " does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// True when the mesh's bounding box, carried into clip space by `clipFromLocal`, lies wholly
// beyond one of the view's six planes: nothing of it can reach the picture. A mesh without
// bounds (vertices set without RecalculateBounds) is always drawn.
bool OutsideView(const glm::mat4& clipFromLocal, const Mesh& mesh) {
    const Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    if (lo == hi) return false;
    // Entry 2 * axis counts the corners past the negative side of that axis, the next entry those
    // past the positive side. The box is out only when all eight corners are beyond the same
    // plane. A box whose corners lie beyond different planes, such as a large one around the
    // camera, is kept, so the test may keep something hidden but does not drop something visible.
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner choose the low or high side on x, y and z: corner 5 (binary
        // 101) is hi.x, lo.y, hi.z.
        const glm::vec4 p =
            clipFromLocal * glm::vec4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                      corner & 4 ? hi.z : lo.z, 1.f);
        // Comparing with w instead of dividing by it keeps the test right for corners behind the
        // camera, where w is negative, and avoids a division by zero.
        for (int axis = 0; axis < 3; ++axis) {
            beyond[2 * axis] += p[axis] < -p.w ? 1 : 0;
            beyond[2 * axis + 1] += p[axis] > p.w ? 1 : 0;
        }
    }
    for (int plane = 0; plane < 6; ++plane)
        if (beyond[plane] == 8) return true;
    return false;
}

// Material shaders drawn without the light (sprites, UI, unlit and particle materials).
bool IsUnlit(const std::string& shader) {
    // Only the start of the name counts, so "Unlit/Texture" and "UnlitColor" are both unlit. The
    // comparison is case-sensitive.
    return shader.starts_with("Unlit") || shader.starts_with("Sprites") ||
           shader.starts_with("UI") || shader.starts_with("Particles") || shader.starts_with("GUI");
}

// A mesh's copy on the GPU, filled by MeshOf and reused while the version matches. Once owner
// reads as null the mesh is gone, and DropUnused may free the copy.
struct GpuMesh {
    Ref<Mesh> owner;
    std::uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // The number of indices uploaded, which may be smaller than the mesh's own list because bad
    // triangles are left out. Draw calls must use this one.
    GLsizei indices = 0;
};

// The limit is the texture limit in force at the upload. A changed quality setting makes the copy
// stale just as a new version of the texture does.
struct GpuTexture {
    Ref<Texture> owner;
    std::uint64_t version = ~0ull;
    int limit = -1;
    GLuint id = 0;
};

// The GL side of a render texture: cameras and blits draw through fbo, and TextureOf hands out
// color for sampling. The width and height here have been raised to at least 1, so viewports are
// taken from them and not from the texture.
struct GpuTarget {
    Ref<Texture> owner;
    std::uint64_t version = ~0ull;
    std::uint64_t pixels = 0; // the texture's CPU pixels copied in last (a video frame)
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// The sun's depth picture for the shadows of the camera being drawn.
struct ShadowMap {
    GLuint fbo = 0, depth = 0;
    int size = 0;
};

// A multisampled picture cameras draw into when anti-aliasing is on, one per size of target;
// resolved into the camera's real target (the window or a render texture) once it is drawn.
struct MultisampleTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    // The window has the key 0, so "holds nothing" needs another value: all bits set, the same as
    // kNoTarget.
    std::uint64_t holds = ~std::uint64_t(0); // the target whose current picture it holds
    // Frame of the last use. DropUnused frees entries left idle for more than 300 frames, such as
    // those of a former window size.
    std::uint64_t lastFrame = 0;
};

// The default comparison goes through the members in order, which is what std::map needs. A new
// member that changes the glyphs becomes part of the key just by being declared here.
struct FontKey {
    bool bold, italic;
    int size;
    auto operator<=>(const FontKey&) const = default;
};

// Draws a frame between BeginFrame and EndFrame. BeginFrame reads the quality settings and clears
// the window, DrawCamera renders a scene into the window or a render texture, and Blit runs an
// effect from one picture to another. Quads, triangles and texts all end in DrawFlat, which draws
// onto the window. GL state is shared by all of them, so a drawing method sets the framebuffer,
// viewport, depth test and blending it depends on instead of trusting what the one before left.
class GlRenderBackend final : public RenderBackend {
public:
    // GL calls need a current context, so MakeCurrent comes before anything else. A program that
    // does not link stays 0 and its drawing is skipped later; construction goes on.
    explicit GlRenderBackend(std::shared_ptr<Window::Impl> window) : window_(std::move(window)) {
        window_->MakeCurrent();
        meshProgram_ = Link(kMeshVertex, kMeshFragment, "mesh");
        depthProgram_ = Link(kDepthVertex, kDepthFragment, "shadow depth");
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        flatProgram_ = Link(kFlatVertex, kFlatFragment, "flat");
        // One vertex is four floats, x, y, u, v: the uv starts at byte 8 and the next vertex at
        // byte 16. The vertex array remembers layout and buffer, so DrawFlat and DrawFullQuad only
        // have to refill the buffer.
        glGenVertexArrays(1, &flatVao_);
        glGenBuffers(1, &flatVbo_);
        glBindVertexArray(flatVao_);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<void*>(2 * sizeof(float)));
        glBindVertexArray(0);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        // Bound wherever there is no picture, since multiplying by white leaves a colour as it is.
        // The filters must be set: GL's default minifying filter expects mipmaps, and without them
        // the texture would count as incomplete.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Shadow lookups always find a depth texture, even with shadows off: a 1 x 1 far plane.
        const float far = 1.f;
        glGenTextures(1, &noShadow_);
        glBindTexture(GL_TEXTURE_2D, noShadow_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     &far);
        // Acts on the texture bound just above. It also turns on the depth comparison that a
        // sampler2DShadow requires.
        SetShadowSampling(false);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The body runs before the members are destroyed, so window_ still keeps the context alive. GL
    // ignores the name 0 in these delete calls, so copies that were never made need no test.
    ~GlRenderBackend() override {
        window_->MakeCurrent();
        for (auto& [id, m] : meshes_)
            FreeMesh(m);
        for (auto& [id, t] : textures_)
            glDeleteTextures(1, &t.id);
        for (auto& [id, t] : targets_)
            FreeTarget(t);
        for (auto& [name, p] : effectPrograms_)
            if (p) glDeleteProgram(p);
        // Cleared here rather than with the other members, while this window's context is known to
        // be current.
        fonts_.clear();
        glDeleteTextures(1, &white_);
        glDeleteTextures(1, &noShadow_);
        FreeShadowMap();
        for (MultisampleTarget& m : msaa_)
            FreeMultisample(m);
        FreeScreenCopy();
        glDeleteBuffers(1, &flatVbo_);
        glDeleteVertexArrays(1, &flatVao_);
        if (meshProgram_) glDeleteProgram(meshProgram_);
        if (depthProgram_) glDeleteProgram(depthProgram_);
        if (flatProgram_) glDeleteProgram(flatProgram_);
    }

    const char* name() const override { return "opengl"; }

    // Brings the window in line with the size and mode the game asked for. A fixed game screen
    // only switches full screen on or off and ignores the size, full screen goes through a display
    // mode, and a plain window is resized only when its size differs.
    void OnScreenResized(int width, int height, bool fullScreen) override {
        SDL_Window* w = window_->window;
        const bool wasFull = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
        if (window_->settings.fixedScreen()) {
            // A fixed game screen is scaled into the window as it is; full screen covers the
            // desktop with it.
            if (fullScreen != wasFull)
                SDL_SetWindowFullscreen(w, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            return;
        }
        if (fullScreen) {
            // Full screen takes the display mode closest to the size asked for (the desktop's
            // when the display has none as large), and the screen reports the mode it got.
            const int display = std::max(SDL_GetWindowDisplayIndex(w), 0);
            // When neither a close mode nor the desktop's can be read, the window stays as it is
            // and no size is reported.
            SDL_DisplayMode want{}, mode{};
            want.w = width;
            want.h = height;
            if (!SDL_GetClosestDisplayMode(display, &want, &mode) &&
                SDL_GetDesktopDisplayMode(display, &mode) != 0)
                return;
            SDL_SetWindowDisplayMode(w, &mode);
            // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so testing for
            // non-zero would also match real full screen; all its bits have to be compared. The
            // switch below is needed only when coming from a window or from desktop full screen.
            const bool desktop = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                 SDL_WINDOW_FULLSCREEN_DESKTOP;
            if (!wasFull || desktop) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
            Screen::ReportWindowSize(mode.w, mode.h);
            return;
        }
        // Leaving full screen comes first, so that the size compared below is the windowed one.
        if (wasFull) SDL_SetWindowFullscreen(w, 0);
        int cw = 0, ch = 0;
        SDL_GetWindowSize(w, &cw, &ch);
        if (cw != width || ch != height) SDL_SetWindowSize(w, width, height);
    }

    // Two sizes are kept. screenW_ and screenH_ are the coordinates the game lays its overlays out
    // in; drawW_ and drawH_ are the window's real pixels, which can differ, for example on a
    // scaled display. The first pair is held at 1 or more because NdcX and NdcY divide by it.
    void BeginFrame(int screenWidth, int screenHeight) override {
        window_->MakeCurrent();
        screenW_ = std::max(screenWidth, 1);
        screenH_ = std::max(screenHeight, 1);
        SDL_GL_GetDrawableSize(window_->window, &drawW_, &drawH_);
        if (!modesReported_) {
            // The full-screen sizes the options can offer are the display's own modes.
            modesReported_ = true;
            // SDL returns a negative index on failure; display 0 is asked then.
            const int display = std::max(SDL_GetWindowDisplayIndex(window_->window), 0);
            std::vector<Resolution> modes;
            for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
                SDL_DisplayMode m{};
                if (SDL_GetDisplayMode(display, i, &m) == 0)
                    modes.push_back({m.w, m.h, m.refresh_rate});
            }
            if (!modes.empty()) Screen::SetSupportedResolutions(std::move(modes));
        }
        // The interval is set only when the setting changes, and swapInterval_ takes the value
        // asked for even when the driver refused it. Otherwise a refused setting would be tried
        // again every frame.
        const int vsync = QualitySettings::vSyncCount();
        if (vsync != swapInterval_) {
            // Waiting for more than one blank is not offered everywhere: then every blank.
            bool set = SDL_GL_SetSwapInterval(vsync) == 0;
            if (!set && vsync > 1) set = SDL_GL_SetSwapInterval(1) == 0;
            if (!set && vsync > 0 && !vsyncMissingLogged_) {
                vsyncMissingLogged_ = true;
                Debug::LogWarning(std::string("The display offers no vertical sync setting (") +
                                  SDL_GetError() + "); frames are shown as they come");
            }
            swapInterval_ = vsync;
        }
        // Read once a frame, so all textures of the frame follow the same limit.
        textureLimit_ = QualitySettings::masterTextureLimit();
        const int asked = QualitySettings::antiAliasing();
        // Asking for 8 samples where the driver offers 4 gives 4, and less than 2 means no
        // anti-aliasing. Once 4 has failed, samplesRefused_ is 4: counts from 4 up are turned off,
        // while 2 may still be used.
        samples_ = asked >= 2 ? std::min(asked, maxSamples_) : 0;
        if (samples_ < 2 || samples_ >= samplesRefused_) samples_ = 0;
        // The window is cleared below, so multisampled pictures left from the last frame no longer
        // match it.
        for (MultisampleTarget& m : msaa_)
            m.holds = kNoTarget;
        glEnable(GL_MULTISAMPLE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawW_, drawH_);
        // glClear obeys the scissor rectangle; with the test still on, only a part of the window
        // would be cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Runs at the start of a frame, when no drawing method holds a pointer into the caches it
        // erases from.
        if (++frame_ % 300 == 0) DropUnused();
    }

    // The window's size in real pixels as BeginFrame last measured it; 1 x 1 before the first
    // frame.
    void GetPictureSize(int& width, int& height) const override {
        width = drawW_;
        height = drawH_;
    }

    void DrawCamera(const CameraDraw& draw) override;
    void Blit(const Texture& source, RenderTexture* destination, const Material* material,
              int pass) override;
    void DrawQuad(const QuadDraw& quad) override;
    void DrawTriangles(const TrianglesDraw& triangles) override;
    void DrawText(const TextDraw& text) override;

    // Serves a requested capture, then shows the frame. The pixels must be read before the swap,
    // because the back buffer's content is undefined after it.
    void EndFrame() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (window_->captureRequested) {
            window_->captureRequested = false;
            Capture& c = window_->capture;
            c.width = drawW_;
            c.height = drawH_;
            std::vector<std::uint8_t> bottomUp(size_t(drawW_) * size_t(drawH_) * 4);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
            c.rgba.resize(bottomUp.size());
            const size_t row = size_t(drawW_) * 4;
            // GL delivers the bottom row first and the capture is stored top row first: of three
            // rows, row 0 comes from row 2 and row 1 stays in the middle.
            for (int y = 0; y < drawH_; ++y)
                std::copy_n(bottomUp.data() + size_t(drawH_ - 1 - y) * row, row,
                            c.rgba.data() + size_t(y) * row);
            for (size_t i = 3; i < c.rgba.size(); i += 4)
                c.rgba[i] = 255; // the window is opaque whatever its alpha channel holds
        }
        SDL_GL_SwapWindow(window_->window);
    }

private:
    // Binds `target` (null: the window) and returns its size in pixels.
    void BindTarget(RenderTexture* target, int& width, int& height);
    GpuTarget* TargetOf(RenderTexture& texture);
    // Copies the texture's CPU pixels (a video frame) into its GL texture.
    void UploadPixels(const RenderTexture& texture, GpuTarget& t);
    GLuint TextureOf(const Texture& texture, bool& flipV);
    GpuMesh* MeshOf(Mesh& mesh);
    GLuint EffectProgram(const std::string& shader);
    TextAtlas* FontOf(const TextDraw& text);
    void DrawRenderer(Renderer& renderer, bool transparentPass);
    // Draws the sun's shadow casters into the shadow map and sets lightMatrix_; false when
    // there is nothing to draw it with.
    bool RenderShadowMap(const Camera& camera, const Light& sun, const CameraDraw& draw);
    void SetShadowSampling(bool filtered);
    // The multisampled picture for a target of this size, (re)made as needed; null when the
    // driver cannot make one.
    MultisampleTarget* MultisampleOf(int width, int height);
    // Puts the current picture of `target` (null: the window) into the multisampled picture, for
    // a camera that draws over what is there.
    void CopyIntoMultisample(MultisampleTarget& m, RenderTexture* target, int width, int height);
    // Draws `texture` over the whole of the bound target, as it is.
    void CopyTexture(GLuint texture);
    // The quad covering the bound target, with the current program and textures.
    void DrawFullQuad(bool flipV);
    // Names a picture for MultisampleTarget::holds: 0 is the window, anything else the instance id
    // of a render texture.
    std::uint64_t KeyOf(const RenderTexture* target) const {
        return target ? target->GetInstanceID() : 0;
    }
    // Something else drew into `key`'s picture: the multisampled copy is out of date.
    void Touched(std::uint64_t key) {
        for (MultisampleTarget& m : msaa_)
            if (m.holds == key) m.holds = kNoTarget;
    }
    // The reset also clears fbo, which RenderShadowMap tests to see whether the map exists.
    void FreeShadowMap() {
        glDeleteFramebuffers(1, &shadow_.fbo);
        glDeleteTextures(1, &shadow_.depth);
        shadow_ = {};
    }
    // Resets the whole entry, holds included, so whoever refills it must set the size and the
    // sample count again.
    void FreeMultisample(MultisampleTarget& m) {
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteRenderbuffers(1, &m.color);
        glDeleteRenderbuffers(1, &m.depth);
        m = {};
    }
    // With the sizes back at 0 the check in CopyIntoMultisample fails for any real window size, so
    // the copy is made anew at the next use.
    void FreeScreenCopy() {
        glDeleteFramebuffers(1, &screenCopyFbo_);
        glDeleteTextures(1, &screenCopy_);
        screenCopyFbo_ = screenCopy_ = 0;
        screenCopyW_ = screenCopyH_ = 0;
    }
    void DrawFlat(const float* vertices, int count, const Color& color, GLuint texture, int mode);
    void FreeMesh(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    // Leaves the old names in the entry. The caller must erase the entry or fill it again at once,
    // as TargetOf does.
    void FreeTarget(GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    void DropUnused();
    // Screen pixels (bottom-left origin) to normalised device coordinates.
    float NdcX(float x) const { return x / float(screenW_) * 2.f - 1.f; }
    // On a screen 600 high, y 150 becomes 150 / 600 * 2 - 1 = -0.5 and y 600 becomes 1. The result
    // is relative, so overlays laid out for the game's screen fill the window at any pixel size.
    float NdcY(float y) const { return y / float(screenH_) * 2.f - 1.f; }

    // Shared, so that the window and its context last at least until the destructor has freed the
    // GL objects.
    std::shared_ptr<Window::Impl> window_;
    static constexpr std::uint64_t kNoTarget = ~std::uint64_t(0);
    // Shadows reach this far from the camera (world units), and casters up to kShadowReach
    // beyond that towards the sun still throw theirs into view.
    static constexpr float kShadowDistance = 60.f, kShadowReach = 60.f;
    // Texels along one side. Doubling it halves the size of a texel in the world but takes four
    // times the memory.
    static constexpr int kShadowMapSize = 2048;
    GLuint meshProgram_ = 0, depthProgram_ = 0, flatProgram_ = 0, flatVao_ = 0, flatVbo_ = 0;
    GLuint white_ = 0, noShadow_ = 0;
    ShadowMap shadow_;
    // World to shadow-map coordinates. RenderShadowMap sets it together with shadowTexel_ and
    // normalBias_, so the three always belong to the same map: that of the last camera drawn with
    // shadows.
    glm::mat4 lightMatrix_{1.f};
    float shadowTexel_ = 0.f, normalBias_ = 0.f;
    // MultisampleOf returns pointers into this vector; they are valid only until an entry is added
    // or erased.
    std::vector<MultisampleTarget> msaa_;
    int samplesRefused_ = 1 << 30; // the least sample count the driver would not draw with
    GLuint screenCopyFbo_ = 0, screenCopy_ = 0;
    int screenCopyW_ = 0, screenCopyH_ = 0;
    GLint maxSamples_ = 0;
    int samples_ = 0;
    int shadowMode_ = 0; // of the camera being drawn: 0 none, 1 hard, 2 soft
    // The caches are keyed by instance id. An unordered_map leaves its elements in place as it
    // grows, so a pointer from MeshOf or TargetOf survives later insertions, but not the erasing
    // of its entry.
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<std::uint64_t, GpuTarget> targets_;
    std::map<std::string, GLuint, std::less<>> effectPrograms_;
    std::map<FontKey, std::unique_ptr<TextAtlas>> fonts_;
    bool fontMissingLogged_ = false, vsyncMissingLogged_ = false, modesReported_ = false;
    int screenW_ = 1, screenH_ = 1, drawW_ = 1, drawH_ = 1;
    int swapInterval_ = -1, textureLimit_ = 0;
    std::uint64_t frame_ = 0;
    // The camera being drawn.
    glm::mat4 view_{1.f}, proj_{1.f};
    // Vertices being gathered for DrawFlat, four floats each; a member so that its memory is used
    // again from call to call.
    std::vector<float> scratch_;
    std::vector<std::uint8_t> flipped_; // a video frame's rows turned for the upload
};

// Multisampled pictures go by age, the other copies by whether their owner still exists. Erasing
// returns the next element, so the loops step on only when nothing was erased. The age is tested
// with a sum because the frame numbers are unsigned: a picture last used in frame 10 stays at
// frame 300 (310 is not below it) and goes at frame 600.
void GlRenderBackend::DropUnused() {
    for (auto it = msaa_.begin(); it != msaa_.end();)
        if (it->lastFrame + 300 < frame_) {
            FreeMultisample(*it);
            it = msaa_.erase(it);
        } else {
            ++it;
        }
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (!it->second.owner) {
            FreeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    for (auto it = textures_.begin(); it != textures_.end();)
        if (!it->second.owner) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    for (auto it = targets_.begin(); it != targets_.end();)
        if (!it->second.owner) {
            FreeTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
}

GpuTarget* GlRenderBackend::TargetOf(RenderTexture& texture) {
    GpuTarget& t = targets_[texture.GetInstanceID()];
    // The owner is tested besides the version, so a copy whose texture is gone is not handed out
    // for another one.
    if (t.fbo && t.version == texture.version() && t.owner) return &t;
    if (t.fbo) FreeTarget(t);
    t.owner = Ref<Texture>(&texture);
    t.version = texture.version();
    // The new GL texture starts without the CPU pixels; with 0 here TextureOf copies them again as
    // soon as pixelsVersion is anything else.
    t.pixels = 0;
    t.width = std::max(texture.width(), 1);
    t.height = std::max(texture.height(), 1);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // No mipmaps are made for render textures, so only the two plain filters will do. Clamping
    // keeps an effect that samples past the edge from picking up the opposite side.
    const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    return &t;
}

void GlRenderBackend::UploadPixels(const RenderTexture& texture, GpuTarget& t) {
    // Recorded before the size check, so pixels of the wrong size are turned down once and not at
    // every draw. They are looked at again when pixelsVersion changes.
    t.pixels = texture.pixelsVersion();
    const std::vector<std::uint8_t>& rows = texture.pixels();
    const size_t stride = size_t(t.width) * 4;
    if (rows.size() != stride * size_t(t.height)) return; // written before a resize
    // The pixels run top to bottom, GL's rows bottom to top.
    flipped_.resize(rows.size());
    // Of three rows, row 0 goes to row 2, row 1 stays, and row 2 goes to row 0.
    for (size_t y = 0; y < size_t(t.height); ++y)
        std::copy_n(rows.data() + y * stride, stride,
                    flipped_.data() + (size_t(t.height) - 1 - y) * stride);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    flipped_.data());
}

// Sets no viewport; the callers do that, because a camera may use only a part of the target.
void GlRenderBackend::BindTarget(RenderTexture* target, int& width, int& height) {
    if (target) {
        GpuTarget* t = TargetOf(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        width = t->width;
        height = t->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width = drawW_;
        height = drawH_;
    }
}

// Returns the GL texture to sample, bringing it up to date first, and tells through flipV whether
// the caller must mirror v. Anything that is neither a render texture nor a Texture2D with a size
// gets the white pixel, so the shape still shows in its plain colour. The upload changes which
// texture is bound to the active unit.
GLuint GlRenderBackend::TextureOf(const Texture& texture, bool& flipV) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
        flipV = false; // drawn by GL: rows already bottom-up
        GpuTarget* t = TargetOf(*const_cast<RenderTexture*>(rt));
        // Checked at the time of use, so only video frames that are really sampled cost an upload.
        if (t->pixels != rt->pixelsVersion()) UploadPixels(*rt, *t);
        return t->color;
    }
    flipV = true; // picture rows run top to bottom
    auto* pic = dynamic_cast<const Texture2D*>(&texture);
    if (!pic || pic->width() == 0 || pic->height() == 0) return white_;
    GpuTexture& t = textures_[texture.GetInstanceID()];
    // A new version, a changed texture limit or a lost owner leads to a fresh upload, which goes
    // into the same GL name when there is one.
    if (t.id && t.version == texture.version() && t.limit == textureLimit_ && t.owner) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = Ref<Texture>(const_cast<Texture*>(&texture));
    t.version = texture.version();
    t.limit = textureLimit_;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width(), pic->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pic->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // The texture limit skips the finest levels: half, quarter or eighth resolution.
    int levels = 0;
    // Counts the halvings down to 1: 256 gives 8, and 300 gives 8 as well. The minimum below keeps
    // the base level inside the mipmap chain; a limit of 2 makes a 256 wide picture start at its
    // 64 wide level.
    for (int s = std::max(pic->width(), pic->height()); s > 1; s >>= 1)
        ++levels;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(textureLimit_, levels));
    const bool point = texture.filterMode == FilterMode::Point;
    // Point takes the nearest texel of the nearest level, Bilinear blends texels within one level,
    // and the remaining modes blend between two levels too. Magnifying does not use levels, so it
    // only has the choice between nearest and linear.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point                                        ? GL_NEAREST_MIPMAP_NEAREST
                    : texture.filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                                 : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.id;
}

// Uploads the mesh as one interleaved vertex buffer and one index buffer. The GL objects are made
// once, and a new version only replaces their contents. The entry returned can have 0 indices,
// which the callers check before drawing.
GpuMesh* GlRenderBackend::MeshOf(Mesh& mesh) {
    GpuMesh& m = meshes_[mesh.GetInstanceID()];
    if (m.vao && m.version == mesh.version() && m.owner) return &m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    m.owner = Ref<Mesh>(&mesh);
    m.version = mesh.version();
    const size_t n = mesh.vertices.size();
    // Eight floats a vertex: position in 0 to 2, normal in 3 to 5, uv in 6 and 7. The zero fill
    // gives vertices without a uv the corner (0, 0).
    std::vector<float> data(n * 8, 0.f);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * 8];
        v[0] = mesh.vertices[i].x;
        v[1] = mesh.vertices[i].y;
        v[2] = mesh.vertices[i].z;
        if (i < mesh.normals.size()) {
            v[3] = mesh.normals[i].x;
            v[4] = mesh.normals[i].y;
            v[5] = mesh.normals[i].z;
        } else {
            // A vertex without a normal gets (0, 1, 0), which the shader can normalise; a zero
            // vector could not be.
            v[4] = 1.f;
        }
        if (i < mesh.uv.size()) {
            v[6] = mesh.uv[i].x;
            v[7] = mesh.uv[i].y;
        }
    }
    // Indices beyond the vertices would read outside the buffer: such triangles are left out.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // Writing the test as t + 2 leaves out an unfinished last triangle: 7 indices give two
    // triangles.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (mesh.triangles[t] < n && mesh.triangles[t + 1] < n && mesh.triangles[t + 2] < n)
            indices.insert(indices.end(), mesh.triangles.begin() + long(t),
                           mesh.triangles.begin() + long(t) + 3);
    m.indices = GLsizei(indices.size());
    // The vertex array must be bound before the index buffer, because it records that binding, and
    // drawing later binds only the vertex array. It is released at the end so that later buffer
    // bindings do not change it.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // A vertex takes 32 bytes: the normal starts at byte 12, after three floats, and the uv at
    // byte 24, after six. Locations 0 to 2 are those of kMeshVertex; the depth pass reads only
    // location 0.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    return &m;
}

// Acts on whatever texture is bound to the active unit. With the comparison on, a lookup returns
// whether the given depth is at most the stored one, not the depth itself. Nearest filtering
// answers 0 or 1; linear filtering blends neighbouring answers, which makes the soft edge.
void GlRenderBackend::SetShadowSampling(bool filtered) {
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Makes the map at the first call, fits a box seen from the sun round the near part of the view,
// then draws the casters' depth into it. It leaves the shadow framebuffer and its viewport bound,
// so the caller has to bind its own target afterwards.
bool GlRenderBackend::RenderShadowMap(const Camera& camera, const Light& sun,
                                      const CameraDraw& draw) {
    if (!depthProgram_) return false;
    if (!shadow_.fbo) {
        glGenTextures(1, &shadow_.depth);
        glBindTexture(GL_TEXTURE_2D, shadow_.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        SetShadowSampling(false);
        glGenFramebuffers(1, &shadow_.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_.depth,
                               0);
        // There is no colour attachment to draw to or read from; GL 3.3 may otherwise call the
        // framebuffer incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError("The driver cannot draw a shadow map; shadows are off");
            FreeShadowMap();
            depthProgram_ = 0;
            return false;
        }
        shadow_.size = kShadowMapSize;
    }

    // The map covers a sphere round the part of the view within the shadow distance, seen from
    // the sun. Its centre moves in whole texels so that shadow edges do not crawl as the camera
    // turns and walks.
    const float nearZ = camera.nearClipPlane;
    // A far plane at 500 is cut to 60, which spends the map's texels close to the camera. The
    // result stays at least 0.01 beyond the near plane, so the slice has some depth.
    const float farZ = std::max(nearZ + 0.01f, std::min(camera.farClipPlane, kShadowDistance));
    Vector3 corners[8];
    Vector3 centre{0.f};
    // The bits of i choose the corner: i = 6 (binary 110) is x 0, y 1 at the far distance. Adding
    // an eighth of each corner makes centre their average.
    for (int i = 0; i < 8; ++i) {
        corners[i] = camera.ViewportToWorldPoint(
            {float(i & 1), float((i >> 1) & 1), (i & 4) ? farZ : nearZ});
        centre += corners[i] / 8.f;
    }
    float radius = 0.f;
    for (const Vector3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // A sphere keeps its size whichever way the camera turns, and rounding up (41.3 to 42)
    // swallows small numeric differences. The texel size therefore stays constant, which the
    // snapping below relies on.
    radius = std::ceil(radius);
    Vector3 toSun = -sun.transform().forward();
    // Normalising a zero vector would give invalid numbers, so a light without a direction shines
    // straight down.
    if (glm::length(toSun) < 1e-6f) toSun = {0.f, 1.f, 0.f};
    toSun = glm::normalize(toSun);
    // lookAt needs an up vector that is not parallel to the viewing direction; a sun almost
    // straight above or below takes the z axis.
    const Vector3 up = std::abs(toSun.y) > 0.99f ? Vector3{0.f, 0.f, 1.f} : Vector3{0.f, 1.f, 0.f};
    // The eye stays at the origin, so this matrix only turns. The box is placed by the bounds of
    // the projection instead, which leaves the texel grid fixed in the world while the camera
    // moves.
    const glm::mat4 lightView = glm::lookAt(Vector3{0.f}, -toSun, up);
    Vector3 c = Vector3(lightView * glm::vec4(centre, 1.f));
    // With a radius of 60 a texel is 120 / 2048 = 0.0586 units wide; a centre at x 1.0 snaps down
    // to 17 texels, 0.996.
    const float texel = 2.f * radius / float(shadow_.size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float distance = -c.z; // along the sun's rays, from the light space origin
    // The near side is moved kShadowReach further towards the sun to catch casters outside the
    // sphere; the far side ends where the sphere does.
    const glm::mat4 lightProj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                           distance - radius - kShadowReach, distance + radius);
    const glm::mat4 lightViewProj = lightProj * lightView;
    // From clip space (-1..1) to the map's texture coordinates and depth (0..1).
    const glm::mat4 toMap =
        glm::translate(glm::mat4(1.f), Vector3{0.5f}) * glm::scale(glm::mat4(1.f), Vector3{0.5f});
    lightMatrix_ = toMap * lightViewProj;
    shadowTexel_ = 1.f / float(shadow_.size);
    // One texel stores a single depth for a patch of surface. Looking up a texel and a half off
    // the surface keeps lit areas from shading themselves in stripes.
    normalBias_ = 1.5f * texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    glViewport(0, 0, shadow_.size, shadow_.size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The clear below obeys the depth mask, so writing must be on before it and not only before
    // the draws.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, further for surfaces at a steep angle to it: the
    // first number is multiplied by the slope, the second is a constant step. It works with the
    // normal bias against self-shadowing.
    glPolygonOffset(1.5f, 4.f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    const GLint modelLoc = glGetUniformLocation(depthProgram_, "uModel");
    for (Renderer* renderer : draw.renderers) {
        // Lit, opaque meshes on the sun's layers throw shadows; sprites, effects and
        // see-through things do not.
        if (!renderer->castShadows) continue;
        // The layer number is a bit of the mask: layer 3 tests 1 << 3 = 8.
        if (!(sun.cullingMask & (1u << unsigned(renderer->gameObject().layer())))) continue;
        if (dynamic_cast<SpriteRenderer*>(renderer)) continue;
        const Material* material = renderer->sharedMaterial.get();
        if (!material) material = Material::Default();
        // DrawRenderer uses the same alpha limit, so a material drawn in the transparent pass
        // throws no shadow.
        if (IsUnlit(material->shader) || material->color.a < 0.999f) continue;
        auto* filter = renderer->GetComponent<MeshFilter>();
        Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
        if (!mesh || mesh->triangles.empty()) continue;
        GpuMesh* gpu = MeshOf(*mesh);
        // Can be 0 although the mesh has a triangle list, when all its triangles pointed past the
        // vertices.
        if (gpu->indices == 0) continue;
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        if (OutsideView(lightViewProj * model, *mesh)) continue; // beyond the map's reach
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indices, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // Left on, the offset would also shift the depths of the scene drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// There is at most one entry for a size. When the sample count has changed, that entry is freed
// and filled again in place, so pictures with an old count do not pile up.
MultisampleTarget* GlRenderBackend::MultisampleOf(int width, int height) {
    MultisampleTarget* m = nullptr;
    for (MultisampleTarget& candidate : msaa_)
        if (candidate.width == width && candidate.height == height) m = &candidate;
    if (m && m->samples == samples_) {
        m->lastFrame = frame_;
        return m;
    }
    if (m)
        FreeMultisample(*m);
    else
        m = &msaa_.emplace_back();
    m->width = width;
    m->height = height;
    m->samples = samples_;
    m->lastFrame = frame_;
    glGenRenderbuffers(1, &m->color);
    glBindRenderbuffer(GL_RENDERBUFFER, m->color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m->depth);
    // Depth must have the same number of samples as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m->fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m->color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("The driver cannot draw " + std::to_string(samples_) +
                        " samples per pixel; anti-aliasing is off at that setting");
        FreeMultisample(*m);
        // m points into the vector, so its distance from the start is its index.
        msaa_.erase(msaa_.begin() + (m - msaa_.data()));
        // BeginFrame compares with this from the next frame on and turns off this count and higher
        // ones, so the error is not met again in every frame.
        samplesRefused_ = samples_;
        return nullptr;
    }
    return m;
}

// The caller has bound the target and set the viewport. Depth test and blending are off so that
// the pixels, alpha included, are replaced and not mixed.
void GlRenderBackend::CopyTexture(GLuint texture) {
    const GLuint program = EffectProgram(std::string());
    if (!program) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uSource"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawFullQuad(false);
}

// Two triangles over the whole of -1..1, each vertex x, y, u, v. Flipping swaps the v of the lower
// and upper edge, so a picture stored top row first comes out upright. Where the quad lands on the
// target is up to the viewport set by the caller.
void GlRenderBackend::DrawFullQuad(bool flipV) {
    const float v0 = flipV ? 1.f : 0.f, v1 = flipV ? 0.f : 1.f;
    const float quad[] = {-1, -1, 0, v0, 1, -1, 1, v0, 1,  1, 1, v1,
                          -1, -1, 0, v0, 1, 1,  1, v1, -1, 1, 0, v1};
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // Giving the buffer new contents as a whole lets the driver keep the old storage for draws
    // still under way.
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

void GlRenderBackend::CopyIntoMultisample(MultisampleTarget& m, RenderTexture* target, int width,
                                          int height) {
    GLuint source = 0;
    if (target) {
        source = TargetOf(*target)->color;
    } else {
        // The window's picture cannot be sampled: copy it into a texture first.
        if (screenCopyW_ != width || screenCopyH_ != height) {
            // Reached only when the window's pixel size differs from that of the copy; in other
            // frames the texture is used again.
            FreeScreenCopy();
            glGenTextures(1, &screenCopy_);
            glBindTexture(GL_TEXTURE_2D, screenCopy_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glGenFramebuffers(1, &screenCopyFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, screenCopyFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenCopy_,
                                   0);
            screenCopyW_ = width;
            screenCopyH_ = height;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenCopyFbo_);
        // Both rectangles are the same, so this is a copy pixel for pixel.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = screenCopy_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    CopyTexture(source);
    // Marks the picture as current, so the next camera that draws over the same target needs no
    // second copy.
    m.holds = KeyOf(target);
}

// Picks the sun, draws its shadow map, clears the camera's rectangle, sets the uniforms shared by
// all renderers, draws the opaque and then the transparent ones, and resolves the samples into the
// target. view_, proj_ and shadowMode_ are members so that DrawRenderer can read them for the
// camera at hand.
void GlRenderBackend::DrawCamera(const CameraDraw& draw) {
    const Camera& camera = *draw.camera;
    const RenderSettings::State& env = RenderSettings::Get();

    // The brightest directional light lights the scene; without one only the ambient light does.
    const Light* sun = nullptr;
    // The comparison is strict, so of several lights with the same intensity the first in the list
    // wins.
    for (Light* l : draw.lights)
        if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
    // Its shadows: none when the quality settings or the light have them off (then there is no
    // depth pass at all), hard ones when only hard shadows are allowed, else as the light asks.
    int shadowMode = 0;
    const ShadowQuality quality = QualitySettings::shadows();
    if (sun && sun->shadows != LightShadows::None && quality != ShadowQuality::Disable)
        shadowMode = sun->shadows == LightShadows::Soft && quality == ShadowQuality::All ? 2 : 1;
    // Comes before the target is bound, because the depth pass binds its own framebuffer and
    // viewport. If the map cannot be made, the camera is drawn without shadows.
    if (shadowMode && !RenderShadowMap(camera, *sun, draw)) shadowMode = 0;

    int w = 0, h = 0;
    BindTarget(draw.target, w, h);
    const std::uint64_t key = KeyOf(draw.target);
    const GLuint destination = draw.target ? TargetOf(*draw.target)->fbo : 0;
    const bool clearsColour = camera.clearFlags == CameraClearFlags::Skybox ||
                              camera.clearFlags == CameraClearFlags::SolidColor;
    // With anti-aliasing the camera draws into the multisampled picture, which is resolved into
    // the target below. A camera drawing over the picture (depth-only or no clearing) starts
    // from what the target shows.
    MultisampleTarget* msaa = samples_ ? MultisampleOf(w, h) : nullptr;
    const Rect& r = camera.rect;
    // The rectangle is given in fractions: on a target 800 wide, x 0.5 and width 0.5 give pixel
    // 400 and 400 pixels. Fractions are held within 0..1, and a width or height of 0 becomes one
    // pixel.
    const int vx = int(std::lround(Clamp01(r.x) * float(w)));
    const int vy = int(std::lround(Clamp01(r.y) * float(h)));
    const int vw = std::max(1, int(std::lround(Clamp01(r.width) * float(w))));
    const int vh = std::max(1, int(std::lround(Clamp01(r.height) * float(h))));
    const bool wholeTarget = vx == 0 && vy == 0 && vw == w && vh == h;
    if (msaa) {
        // A camera that clears needs no copy: its rectangle is overwritten, and the resolve at the
        // end writes nothing outside that rectangle.
        if (!clearsColour && msaa->holds != key) CopyIntoMultisample(*msaa, draw.target, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msaa->fbo);
    }
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor; without it a part-screen camera would
    // wipe the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    // A skybox is shown as one colour, that of its material. Without a skybox material the
    // camera's own background colour serves.
    Color background = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::Skybox && env.skybox)
        background = env.skybox.get()->color;
    GLbitfield clear = 0;
    if (clearsColour) {
        glClearColor(background.r, background.g, background.b, 1.f);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    // With the mask off, glClear would leave the old depth in place and hide new geometry behind
    // it.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    view_ = camera.worldToCameraMatrix();
    proj_ = camera.projectionMatrix();
    if (meshProgram_) {
        glUseProgram(meshProgram_);
        // The location is -1 for a uniform the driver has optimised away, and GL ignores values
        // set at -1, so no call needs a check.
        auto loc = [&](const char* n) { return glGetUniformLocation(meshProgram_, n); };
        glUniformMatrix4fv(loc("uView"), 1, GL_FALSE, glm::value_ptr(view_));
        glUniformMatrix4fv(loc("uProj"), 1, GL_FALSE, glm::value_ptr(proj_));

        Vector3 toLight{0.f, 1.f, 0.f};
        Vector3 lightColor{0.f};
        if (sun) {
            // The light shines along its forward axis, so the way towards it is the negative.
            // Without a sun the light colour stays zero, and lit surfaces show the ambient light
            // only.
            toLight = -sun->transform().forward();
            lightColor = Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
        }
        glUniform3f(loc("uToLight"), toLight.x, toLight.y, toLight.z);
        glUniform3f(loc("uLightColor"), lightColor.x, lightColor.y, lightColor.z);
        const Color amb = env.ambientLight;
        glUniform3f(loc("uAmbient"), amb.r * env.ambientIntensity, amb.g * env.ambientIntensity,
                    amb.b * env.ambientIntensity);
        const int fogMode = !env.fog                              ? 0
                            : env.fogMode == FogMode::Linear      ? 1
                            : env.fogMode == FogMode::Exponential ? 2
                                                                  : 3;
        glUniform1i(loc("uFogMode"), fogMode);
        glUniform3f(loc("uFogParams"), env.fogDensity, env.fogStartDistance, env.fogEndDistance);
        glUniform3f(loc("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
        // Distant things fade into what is seen behind them: the fog when there is fog, else the
        // cleared background.
        const Color far = env.fog ? env.fogColor : background;
        glUniform3f(loc("uFarColor"), far.r, far.g, far.b);
        glUniform1f(loc("uFar"), camera.farClipPlane);
        glUniform1i(loc("uTexture"), 0);
        // Sampler uniforms hold texture unit numbers. The two samplers are of different types, and
        // GL refuses to draw when both point to the same unit.
        glUniform1i(loc("uShadowMap"), 1);
        glUniformMatrix4fv(loc("uLightMatrix"), 1, GL_FALSE, glm::value_ptr(lightMatrix_));
        glUniform1f(loc("uShadowTexel"), shadowTexel_);
        glUniform1f(loc("uNormalBias"), shadowMode ? normalBias_ : 0.f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMode ? shadow_.depth : noShadow_);
        // Changes the texture bound to the active unit, so it has to run before unit 0 is made
        // active again.
        if (shadowMode) SetShadowSampling(shadowMode == 2);
        glActiveTexture(GL_TEXTURE0);
        shadowMode_ = shadowMode;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Opaque things go first and write depth, so that transparent ones behind them are hidden.
        for (Renderer* renderer : draw.renderers)
            DrawRenderer(*renderer, false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent things are tested against the depth but do not write it, so one does not cut
        // holes into another. They blend in the order of draw.renderers, which therefore decides
        // what ends up on top.
        glDepthMask(GL_FALSE);
        for (Renderer* renderer : draw.renderers)
            DrawRenderer(*renderer, true);
        // Turned on again because later opaque drawing needs to write depth.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
    }

    if (msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
        // A blit from a multisampled to a plain framebuffer combines the samples of each pixel. It
        // requires equal rectangles on both sides, and limiting it to the camera's own leaves the
        // rest of the target as it was.
        glBlitFramebuffer(vx, vy, vx + vw, vy + vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        // Outside a part-screen camera's rectangle the multisampled picture may hold anything.
        const bool holds = msaa->holds == key || (clearsColour && wholeTarget);
        // If the picture matched the target before, it still does; if this camera cleared all of
        // it, it does now. A half-screen camera that cleared its part over another target's
        // picture gives kNoTarget, and the next camera that draws without clearing makes a fresh
        // copy.
        msaa->holds = holds ? key : kNoTarget;
    } else {
        // This camera drew straight into the target, so a multisampled picture of the same target
        // is now behind.
        Touched(key);
    }
}

// Called once per pass for each renderer. It works out mesh, matrix, colour and texture and
// returns early when the renderer belongs to the other pass. The mesh program must be in use with
// the camera's uniforms set, which DrawCamera does first.
void GlRenderBackend::DrawRenderer(Renderer& renderer, bool transparentPass) {
    const Material* material = renderer.sharedMaterial.get();
    if (!material) material = Material::Default();
    Mesh* mesh = nullptr;
    glm::mat4 model = renderer.transform().localToWorldMatrix();
    Color color = material->color;
    const Texture* texture = material->mainTexture.get();
    Vector4 uvTransform{material->mainTextureScale.x, material->mainTextureScale.y,
                        material->mainTextureOffset.x, material->mainTextureOffset.y};
    bool lit = !IsUnlit(material->shader);
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
        Sprite* s = sprite->sprite.get();
        if (!s || !s->texture) return;
        const Vector2 size = s->size();
        // Moves the quad so that the pivot lies on the object's origin: size 2 x 1 with pivot (0,
        // 0) is moved by (1, 0.5), and pivot (0.5, 0.5) by nothing.
        const Vector2 offset{(0.5f - s->pivot.x) * size.x, (0.5f - s->pivot.y) * size.y};
        // Read from the right: the quad is scaled, and mirrored by a negative scale, before it is
        // moved. A flip therefore does not change where the sprite lies.
        model = model * glm::translate(glm::mat4(1.f), Vector3(offset, 0.f)) *
                glm::scale(glm::mat4(1.f), Vector3(size.x * (sprite->flipX ? -1.f : 1.f),
                                                   size.y * (sprite->flipY ? -1.f : 1.f), 1.f));
        mesh = Mesh::GetBuiltin(PrimitiveType::Quad);
        color = {color.r * sprite->color.r, color.g * sprite->color.g, color.b * sprite->color.b,
                 color.a * sprite->color.a};
        texture = s->texture.get();
        const Rect uv = s->uvRect();
        // Chooses the sprite's part of the picture: with x 0.25 and width 0.5 the quad's u of 0..1
        // becomes 0.25..0.75.
        uvTransform = {uv.width, uv.height, uv.x, uv.y};
        lit = false;
    } else if (auto* filter = renderer.GetComponent<MeshFilter>()) {
        mesh = filter->sharedMesh.get();
    }
    if (!mesh || mesh->triangles.empty()) return;
    // Each renderer passes this test in exactly one of the two passes. Only the colour's alpha
    // counts, not the alpha inside the texture.
    if ((color.a < 0.999f) != transparentPass) return;
    // What the camera cannot see costs neither a draw call nor the rasteriser's time.
    if (OutsideView(proj_ * view_ * model, *mesh)) return;
    GpuMesh* gpu = MeshOf(*mesh);
    if (gpu->indices == 0) return;
    auto loc = [&](const char* n) { return glGetUniformLocation(meshProgram_, n); };
    glUniformMatrix4fv(loc("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling; the
    // model matrix itself would tilt them when, say, only x is stretched.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(loc("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(loc("uColor"), color.r, color.g, color.b, color.a);
    glUniform4f(loc("uUvTransform"), uvTransform.x, uvTransform.y, uvTransform.z, uvTransform.w);
    glUniform1i(loc("uLit"), lit ? 1 : 0);
    glUniform1i(loc("uShadowMode"), lit && renderer.receiveShadows ? shadowMode_ : 0);
    glActiveTexture(GL_TEXTURE0);
    bool flip = false;
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, TextureOf(*texture, flip));
        glUseProgram(meshProgram_);
    }
    // Uniforms keep their values from one draw to the next, so this and the flip are set even when
    // they are 0; otherwise the renderer before would decide them.
    glUniform1i(loc("uHasTexture"), texture ? 1 : 0);
    glUniform1i(loc("uFlipV"), flip ? 1 : 0);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indices, GL_UNSIGNED_INT, nullptr);
}

GLuint GlRenderBackend::EffectProgram(const std::string& shader) {
    auto it = effectPrograms_.find(shader);
    if (it != effectPrograms_.end()) return it->second;
    // An unknown name yields null and gets the copy body, so the picture passes through unchanged
    // instead of being lost.
    const std::string* body = FindEffectShader(shader);
    GLuint program =
        Link(kFlatVertex, std::string(kEffectHead) + (body ? *body : kCopyBody) + kEffectMain,
             shader.empty() ? "copy" : shader);
    // Stored even when it is 0, so a shader that fails is compiled and logged once and not at
    // every use.
    effectPrograms_.emplace(shader, program);
    return program;
}

// Runs a material's shader over the whole source picture and writes the result into the
// destination, or the window when that is null. If the shader does not build, the program labelled
// "copy" is used, so the chain of effects still delivers a picture.
void GlRenderBackend::Blit(const Texture& source, RenderTexture* destination,
                           const Material* material, int pass) {
    GLuint program = EffectProgram(material ? material->shader : std::string());
    if (!program) program = EffectProgram(std::string());
    if (!program) return;
    bool flip = false;
    // Comes before BindTarget because bringing a render texture up to date can leave another
    // framebuffer bound.
    const GLuint sourceId = TextureOf(source, flip);
    int w = 0, h = 0;
    BindTarget(destination, w, h);
    Touched(KeyOf(destination));
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uSource"), 0);
    if (material)
        for (const Material::Property& p : material->properties()) {
            // Properties reach the shader through uniforms of the same name. A negative location
            // means the shader does not use that one. Floats are sent alone, texture properties
            // are passed over, and the other kinds go as four floats.
            const GLint l = glGetUniformLocation(program, p.name.c_str());
            if (l < 0) continue;
            if (p.kind == Material::PropertyKind::Float)
                glUniform1f(l, p.value.x);
            else if (p.kind != Material::PropertyKind::Texture)
                glUniform4f(l, p.value.x, p.value.y, p.value.z, p.value.w);
        }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceId);
    DrawFullQuad(flip);
    // Goes back to the window, whose viewport differs when the destination was a render texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW_, drawH_);
}

// The common end of quads, triangles and texts: draws count vertices of x, y, u, v onto the
// window, over what is there. A texture of 0 means the white pixel. It binds the window itself,
// since TextureOf in the callers may have left another framebuffer bound.
void GlRenderBackend::DrawFlat(const float* vertices, int count, const Color& color, GLuint texture,
                               int mode) {
    if (!flatProgram_ || count == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW_, drawH_);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors: half-transparent colour over an opaque pixel gives 0.5 + 1 * 0.5
    // = 1. With the colour's factors it would be 0.5 * 0.5 + 0.5 = 0.75, and overlays would wear
    // down the alpha of what they cover.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flatProgram_);
    glUniform4f(glGetUniformLocation(flatProgram_, "uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(glGetUniformLocation(flatProgram_, "uMode"), mode);
    glUniform1i(glGetUniformLocation(flatProgram_, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(count) * 4 * sizeof(float)), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glBindVertexArray(0);
}

void GlRenderBackend::DrawQuad(const QuadDraw& quad) {
    const Rect& r = quad.screenRect;
    const float x0 = NdcX(r.x), x1 = NdcX(r.x + r.width);
    const float y0 = NdcY(r.y), y1 = NdcY(r.y + r.height);
    bool flip = false;
    GLuint tex = quad.texture ? TextureOf(*quad.texture, flip) : 0;
    float u0 = quad.uvRect.x, u1 = quad.uvRect.x + quad.uvRect.width;
    float v0 = quad.uvRect.y, v1 = quad.uvRect.y + quad.uvRect.height;
    // Mirrors both edges without swapping them: 0.25 and 0.5 become 0.75 and 0.5, with the first
    // still belonging to the lower edge.
    if (flip) {
        v0 = 1.f - v0;
        v1 = 1.f - v1;
    }
    const float v[] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                       x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
    DrawFlat(v, 6, quad.color, tex, tex ? 1 : 0);
}

void GlRenderBackend::DrawTriangles(const TrianglesDraw& triangles) {
    bool flip = false;
    const GLuint tex = triangles.texture ? TextureOf(*triangles.texture, flip) : 0;
    scratch_.clear();
    for (const UiVertex& p : triangles.vertices) {
        scratch_.push_back(NdcX(p.position.x));
        scratch_.push_back(NdcY(p.position.y));
        scratch_.push_back(p.uv.x);
        scratch_.push_back(flip ? 1.f - p.uv.y : p.uv.y);
    }
    // Dividing and multiplying by 3 rounds down to whole triangles: of 8 vertices 6 are drawn.
    DrawFlat(scratch_.data(), int(triangles.vertices.size() / 3 * 3), triangles.color, tex,
             tex ? 1 : 0);
}

TextAtlas* GlRenderBackend::FontOf(const TextDraw& text) {
    // The clamped size goes into the key, so requests for 300 and 400 share the atlas of size 256.
    const FontKey key{text.bold, text.italic, std::clamp(text.fontSize, 1, 256)};
    auto it = fonts_.find(key);
    // An atlas that could not be opened stays in the map and returns null here, so the font file
    // is not tried again for each text.
    if (it != fonts_.end()) return it->second->ok() ? it->second.get() : nullptr;
    // The game's texts use DejaVu Sans (fonts-dejavu-core); other font names fall back to it.
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    const char* file = key.bold && key.italic ? "DejaVuSans-BoldOblique.ttf"
                       : key.bold             ? "DejaVuSans-Bold.ttf"
                       : key.italic           ? "DejaVuSans-Oblique.ttf"
                                              : "DejaVuSans.ttf";
    // The style is normal because bold and slanted letters come from font files of their own;
    // asking for a style as well would apply the effect twice.
    auto atlas = std::make_unique<TextAtlas>(dir + file, key.size, TTF_STYLE_NORMAL);
    if (!atlas->ok() && !fontMissingLogged_) {
        fontMissingLogged_ = true;
        Debug::LogError(std::string("Font ") + dir + file +
                        " cannot be opened (install fonts-dejavu-core); texts are not drawn");
    }
    // Taken before the move below: the map takes over the unique_ptr, but the atlas it points to
    // stays where it is.
    TextAtlas* result = atlas->ok() ? atlas.get() : nullptr;
    fonts_.emplace(key, std::move(atlas));
    return result;
}

// Breaks the text into lines, gathers two triangles per glyph in scratch_, then draws all glyphs
// in one call and the caret over them. A text that is empty or fully transparent is still laid out
// when there is a caret, since the caret's place comes from the layout.
void GlRenderBackend::DrawText(const TextDraw& text) {
    const bool caret = text.caretIndex >= 0 && text.caretColor.a > 0.f;
    if ((text.text.empty() || text.color.a <= 0.f) && !caret) return;
    TextAtlas* atlas = FontOf(text);
    if (!atlas) return;
    const std::u32string chars = DecodeUtf8(text.text);
    // The caret stands before this character (counted in code points).
    size_t caretChar = std::u32string::npos;
    // caretIndex counts bytes of UTF-8, so the part before it is decoded and its characters
    // counted: after one two-byte letter, index 2 is character 1. An index past the end is taken
    // as the end.
    if (caret)
        caretChar =
            DecodeUtf8(text.text.substr(0, std::min(size_t(text.caretIndex), text.text.size())))
                .size();
    float caretX = 0.f, caretY = 0.f;
    // Lines: hard breaks, and soft breaks at spaces where a word would cross the right edge.
    struct Line {
        // end is one past the last character. The space or line break that closed a line belongs
        // to no line and is not drawn.
        size_t begin, end;
        int width;
    };
    std::vector<Line> lines;
    const float maxWidth = text.screenRect.width;
    size_t lineStart = 0, lastSpace = std::u32string::npos;
    int width = 0, widthAtSpace = 0;
    // Runs one step past the last character, so the last line is closed like one with a hard
    // break. Even an empty text gives one line, which keeps lines.size() - 1 below from wrapping
    // round.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == U'\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        const int advance = atlas->Get(chars[i]).advance;
        if (chars[i] == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        // With characters 10 wide and room for 50, "ab cdef gh" reaches 60 at the "e". The line is
        // closed at the space with width 20, and the new one starts at "c". "gh" then wraps at the
        // second space in the same way. A word wider than the rectangle has no space to break at
        // and runs over the edge, and a space itself does not cause a break.
        if (maxWidth > 0.f && float(width + advance) > maxWidth &&
            lastSpace != std::u32string::npos && chars[i] != U' ') {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            width = 0;
            // The characters between the space and this one were measured as part of the old line;
            // their widths are added up again for the new one.
            for (size_t k = lineStart; k < i; ++k)
                width += atlas->Get(chars[k]).advance;
            lastSpace = std::u32string::npos;
        }
        width += advance;
    }
    const float lineStep =
        float(atlas->lineHeight()) * (text.lineSpacing > 0.f ? text.lineSpacing : 1.f);
    // The spacing counts only between lines: three lines of height 20 with spacing 1.5 take 2 * 30
    // + 20 = 80.
    const float total = lineStep * float(lines.size() - 1) + float(atlas->lineHeight());
    const Rect& r = text.screenRect;
    // Alignment 0 puts the block at the upper edge, 1 at the lower. In a rectangle 100 high, a
    // block of 80 with 0.5 starts 10 below the upper edge. y grows upwards, so top is lowered line
    // by line.
    float top = r.y + r.height - (r.height - total) * text.alignment.y;
    scratch_.clear();
    for (const Line& line : lines) {
        // Rounded to whole screen units, so that lines do not start between two of them and blur.
        float x = std::round(r.x + (r.width - float(line.width)) * text.alignment.x);
        const float y = std::round(top);
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i == caretChar) {
                caretX = x;
                caretY = y;
            }
            const TextAtlas::Glyph& g = atlas->Get(chars[i]);
            // A glyph without a width has nothing to draw but still moves x on.
            if (g.width > 0) {
                const float x0 = NdcX(x), x1 = NdcX(x + float(g.width));
                const float y1 = NdcY(y), y0 = NdcY(y - float(g.height));
                // In the atlas v0 is the upper edge of the glyph, so it goes with y1, the upper
                // edge on the screen; no further flip is needed.
                const float v[] = {x0, y0, g.u0, g.v1, x1, y0, g.u1, g.v1, x1, y1, g.u1, g.v0,
                                   x0, y0, g.u0, g.v1, x1, y1, g.u1, g.v0, x0, y1, g.u0, g.v0};
                scratch_.insert(scratch_.end(), std::begin(v), std::end(v));
            }
            x += float(g.advance);
        }
        // The loop over the characters stops before line.end, so a caret after the last character,
        // or at the space where the line wrapped, is placed here.
        if (caretChar == line.end) {
            caretX = x;
            caretY = y;
        }
        top -= lineStep;
    }
    if (text.color.a > 0.f)
        DrawFlat(scratch_.data(), int(scratch_.size() / 4), text.color, atlas->texture(), 2);
    if (caret) {
        // The caret is one line high and at least one unit wide, so a width of 0 does not make it
        // vanish.
        const float x0 = NdcX(caretX), x1 = NdcX(caretX + std::max(text.caretWidth, 1.f));
        const float y1 = NdcY(caretY), y0 = NdcY(caretY - float(atlas->lineHeight()));
        const float v[] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1,
                           x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1};
        DrawFlat(v, 6, text.caretColor, 0, 0);
    }
}

} // namespace

// The class lives in an unnamed namespace, so this is how other files get one; they see only the
// RenderBackend interface.
std::unique_ptr<RenderBackend> MakeGlRenderBackend(std::shared_ptr<Window::Impl> window) {
    return std::make_unique<GlRenderBackend>(std::move(window));
}

} // namespace engine
