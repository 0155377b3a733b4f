/*
 * Changes scenes behind a full-screen panel. LoadingScene shows the panel and, directly or after a
 * fade-in, LoadScene starts the OnLoadScene sequence, which waits for the scene and its art, then
 * fades the panel out and hides it. LoadingFake runs the same fades around a callback, with no
 * scene load. Tween callbacks hold a Ref to this object and test it before using it, since they
 * run on later frames.
 */
#include "services/loading.h"

#include <utility>

#include "game_state/game_constant.h"
#include "host/engine/scene_manager.h"
#include "host/render/art_pacing.h"
#include "host/ui/image.h"
#include "host/ui/widget_tweens.h"
#include "services/ads_controller.h"

void Loading::Start() {
    // A duplicate that did not register must not open the menu a second time or ask for ads again.
    if (!IsRegisteredInstance()) return;
    LoadingScene(GameConstant::MainMenu, false);
    if (AdsController* ads = AdsController::Instance()) {
        ads->LoadBanner(true);
        ads->LoadInterstitial();
    }
}

void Loading::LoadingScene(std::string loadScene, bool isFadeInOut) {
    if (popLoading) popLoading->SetActive(true);
    // While the panel covers the screen it takes the touches; while it reveals, they pass.
    if (bg) bg->raycastTarget = true;
    // With no background there is no tween whose completion could start the load, so it starts
    // here.
    if (!isFadeInOut || !bg) {
        LoadScene(std::move(loadScene));
        return;
    }
    bg->fillAmount = 0;
    host::Ref<Loading> self(this);
    host::FadeTween(bg.get(), 1, kFadeSeconds).OnComplete([self, loadScene] {
        if (self) self->LoadScene(loadScene);
    });
}

void Loading::GoToScene(const std::string& sceneName) {
    if (Loading* loading = Instance())
        loading->LoadingScene(sceneName, true);
    else
        host::SceneManager::LoadSceneAsync(sceneName);
}

void Loading::LoadingFake(std::function<void(bool)> isdone) {
    if (popLoading) popLoading->SetActive(true);
    if (!bg) return;
    bg->raycastTarget = true;
    host::Ref<Loading> self(this);
    host::FadeTween(bg.get(), 1, kFadeSeconds).OnComplete([self, isdone = std::move(isdone)] {
        if (isdone) isdone(true);
        if (!self || !self->bg) return;
        self->bg->raycastTarget = false;
        host::FadeTween(self->bg.get(), 0, kFadeSeconds).OnComplete([self] {
            if (self && self->popLoading) self->popLoading->SetActive(false);
        });
    });
}

void Loading::LoadScene(std::string LoadScenes) {
    StartSequence(OnLoadScene(std::move(LoadScenes)));
}

void Loading::OnDestroy() {
    // A duplicate going away must not lift the cover that the registered instance may be holding.
    if (IsRegisteredInstance()) host::ArtPacing::SetScreenCovered(false);
}

host::Sequence Loading::OnLoadScene(std::string LoadScenes) {
    // The panel hides the new scene until it is drawn whole: its art is made over a few
    // frames instead of stalling the first one.
    const bool covered = bg && popLoading && popLoading->activeInHierarchy() && bg->color.a >= 1;
    host::ArtPacing::SetScreenCovered(covered, popLoading.get());
    const auto operation =
        host::SceneManager::LoadSceneAsync(LoadScenes, host::LoadSceneMode::Single);
    while (!operation->isDone) co_await host::EndOfFrame();
    // An uncovered load skips this wait; a covered one gives up after 90 frames, so art that never
    // finishes cannot hold the panel.
    for (int frame = 0; covered && host::ArtPacing::artWaiting() && frame < kMostCoveredFrames;
         ++frame)
        co_await host::NextFrame();
    host::ArtPacing::SetScreenCovered(false);
    if (!bg) co_return;
    bg->raycastTarget = false;
    host::Ref<Loading> self(this);
    host::FadeTween(bg.get(), 0, kFadeSeconds).OnComplete([self] {
        if (self && self->popLoading) self->popLoading->SetActive(false);
    });
}
