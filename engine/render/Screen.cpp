/*
 * Static access to the display state kept in the current engine's RenderWorld, so Screen holds no
 * data itself. Changes requested by the game are stored first and then announced through
 * NotifyScreenChanged.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
RenderWorld::Display& D() {
    return RenderWorld::Current().display;
}
} // namespace

int Screen::width() {
    return D().width;
}
int Screen::height() {
    return D().height;
}
bool Screen::fullScreen() {
    return D().fullScreen;
}
float Screen::dpi() {
    return D().dpi;
}

Resolution Screen::currentResolution() {
    const auto& d = D();
    return {d.width, d.height, d.refreshRate};
}

const std::vector<Resolution>& Screen::resolutions() {
    return D().modes;
}

// A refresh rate of 0 or less keeps the current one, and a size of 0 x -5 is stored as 1 x 1.
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    auto& d = D();
    d.width = std::max(width, 1);
    d.height = std::max(height, 1);
    d.fullScreen = fullScreen;
    if (refreshRate > 0) d.refreshRate = refreshRate;
    RenderWorld::Current().NotifyScreenChanged();
}

void Screen::SetFullScreen(bool fullScreen) {
    D().fullScreen = fullScreen;
    RenderWorld::Current().NotifyScreenChanged();
}

void Screen::SetSupportedResolutions(std::vector<Resolution> modes) {
    D().modes = std::move(modes);
}

// Sends no notification, as the window already has this size.
void Screen::ReportWindowSize(int width, int height) {
    auto& d = D();
    d.width = std::max(width, 1);
    d.height = std::max(height, 1);
}

} // namespace engine
