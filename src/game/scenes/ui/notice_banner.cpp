/*
 * Shows waiting player notices one by one in a strip that a tap or a timer closes. AddNoticeBanner
 * builds the strip hidden; Update then opens it for a notice and times it, with the panel's active
 * state telling whether one is up.
 */
#include "game/scenes/ui/notice_banner.h"

#include <optional>
#include <string>

#include "common/ui/player_notices.h"
#include "game/scenes/scenery.h"
#include "game/scenes/ui/ui_kit.h"
#include "host/engine/scene.h"
#include "host/engine/time.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

using namespace UiKit;

namespace {

std::function<void(const std::string&)>& Observer() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

void NoticeBanner::SetObserver(std::function<void(const std::string&)> observer) {
    // One observer serves every banner, and a new one replaces the last.
    Observer() = std::move(observer);
}

void NoticeBanner::Update() {
    if (!panel || !label) return;
    // Returns before Take while a notice is up, so the others wait in PlayerNotices.
    if (panel->activeSelf()) {
        shownSeconds_ += host::Time::unscaledDeltaTime;
        if (shownSeconds_ >= showSeconds) Close();
        return;
    }
    std::optional<std::string> notice = Harlune::Common::UI::PlayerNotices::Take();
    if (!notice) return;
    label->text = std::move(*notice);
    // Reset on opening, so it holds whether the last notice timed out or was tapped away.
    shownSeconds_ = 0;
    panel->SetActive(true);
    if (Observer()) Observer()(label->text);
}

void NoticeBanner::Close() {
    if (panel) panel->SetActive(false);
}

NoticeBanner* AddNoticeBanner(host::Scene& scene) {
    // Above the scene's screens and popups (canvas 0), under the loading screen (1000).
    host::GameObject* canvas = Scenery::AddCanvas(scene, "NoticeCanvas", 500);
    // The component sits on the canvas, not the panel, so hiding the panel does not stop Update.
    auto* banner = canvas->AddComponent<NoticeBanner>();
    host::GameObject* panel = Child(*canvas, "Notice");
    // Under the top bar, clear of its counters, the side buttons and Play.
    Place(panel, {0.5f, 1}, {0, -130}, {1100, 110}, {0.5f, 1});
    SlicedPicture(panel, "UI/panels/panel", true);
    host::Text* text = Label(*panel, "TxtNotice", "", 36, {0, 0}, {1040, 90});
    // The handler holds a Ref and tests it, so a tap after the banner is gone does nothing.
    host::Ref<NoticeBanner> self(banner);
    panel->AddComponent<host::Button>()->onClick.Add([self] {
        if (self) self->Close();
    });
    banner->panel = host::Ref<host::GameObject>(panel);
    banner->label = host::Ref<host::Text>(text);
    panel->SetActive(false);
    return banner;
}
