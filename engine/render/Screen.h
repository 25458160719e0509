#pragma once
// Screen: the size of the window or display the game draws on. Headless runs pretend to have a
// 1280 x 720 full-screen display; the windowed runner reports its real window.
#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class Screen {
public:
    // ---- Reading ----
    static int width();
    static int height();
    static bool fullScreen();
    static float dpi();
    static Resolution currentResolution();
    // The display modes the platform offers, in the platform's order (sizes may repeat with
    // different refresh rates).
    static const std::vector<Resolution>& resolutions();

    // ---- Changing ----
    // Switches the screen size (clamped to at least 1 x 1); the backend follows.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    static void SetFullScreen(bool fullScreen);

    // ---- For backends and tests ----
    static void SetSupportedResolutions(std::vector<Resolution> modes);
    // The window changed size under us (user resize): updates width and height only.
    static void ReportWindowSize(int width, int height);
};

} // namespace engine
