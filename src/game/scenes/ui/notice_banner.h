#pragma once

#include <functional>
#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
class Scene;
class Text;
}  // namespace host

/// The strip that tells the player what the game could not do on its own (progress that
/// cannot be saved, a saved game that was repaired, a level that would not load). It shows
/// the notices of Harlune::Common::UI::PlayerNotices one at a time, each for a few real
/// seconds or until tapped, and is hidden otherwise.
class NoticeBanner : public host::Behaviour {
public:
    host::Ref<host::GameObject> panel;
    host::Ref<host::Text> label;
    /// How long a notice stays, in real seconds (a paused game still counts them down).
    float showSeconds = 7;

    /// Called with each notice as it appears (the program's --trace prints it).
    static void SetObserver(std::function<void(const std::string&)> observer);

    void Update() override;
    /// Hides the notice on screen; the next one, if any, follows.
    void Close();

private:
    float shownSeconds_ = 0;
};

/// Adds the banner on its own canvas above the scene's screens and popups, below the
/// loading screen. Both playing scenes call it.
NoticeBanner* AddNoticeBanner(host::Scene& scene);
