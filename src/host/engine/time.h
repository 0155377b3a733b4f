#pragma once

namespace host {

/// The engine's clock for gameplay. Written by the engine once per frame; read by everyone.
struct Time {
    static inline float deltaTime = 0;          ///< scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  ///< real seconds of this frame
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;  ///< seconds per physics step
    static inline double time = 0;               ///< scaled seconds since start
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline int frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = fixedTime = 0;
        frameCount = 0;
    }
};

}  // namespace host
