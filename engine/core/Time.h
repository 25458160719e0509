#pragma once
// Game time of the current engine. Scaled time (deltaTime, time) follows timeScale; unscaled time
// does not. Headless runs advance by a fixed frame time, so every run is reproducible.
// During FixedUpdate, deltaTime() is the fixed step and time() the fixed time.

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static int frameCount();

    static float timeScale();
    static void SetTimeScale(float scale); // clamped to >= 0
    static float fixedDeltaTime();         // 0.02 by default
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime(); // frame times are clamped to this (1/3 s)
};

} // namespace engine
