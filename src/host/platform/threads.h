#pragma once

namespace host {

/// Whether this build may start threads. The desktop's may; the browser's (WebAssembly
/// without shared memory) may not, and there the services' background work, the sound
/// device's opening and the art all run on the main thread instead. The answer is chosen
/// with the build's platform files (platform/web/ in the browser).
class Threads {
public:
    static bool Available();
    /// Tests: run this build as one without threads would, or back.
    static void SetAvailable(bool available);
};

}  // namespace host
