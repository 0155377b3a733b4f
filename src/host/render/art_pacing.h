#pragma once

namespace host {

class GameObject;

/// How much new art a frame may make. Normally a frame makes all the art it shows at once.
/// While something opaque covers the whole screen from above (a loading panel at full
/// opacity), what lies beneath cannot be seen: its new art is then made a few megabytes a
/// frame, and what is not made yet is left undrawn, so that a new scene's first frame does
/// not stall on a screenful of art. Main thread only.
class ArtPacing {
public:
    /// Set by whatever covers the screen, cleared before it starts to reveal. The art of the
    /// cover itself (the canvas `cover`, when given) is made at once, as it shows.
    static void SetScreenCovered(bool covered, const GameObject* cover = nullptr);
    static bool screenCovered();
    /// The canvas object that covers the screen, or nullptr.
    static const GameObject* cover();
    /// True when the last frame drawn left art not made yet: a cover should stay until the
    /// screen beneath is whole.
    static bool artWaiting();
    /// The render system, after each frame.
    static void SetArtWaiting(bool waiting);
};

}  // namespace host
