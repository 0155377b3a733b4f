#include "game/scenes/ui/daily_ui.h"

#include <string>
#include <vector>

#include "game/game_assets.h"
#include "game/scenes/ui/level_popups.h"
#include "game/scenes/ui/ui_kit.h"
#include "game_state/game_constant.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/sequence.h"
#include "host/platform/player_prefs.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "menus/popup_effect.h"
#include "rewards/daily_reward.h"

namespace {

using UiKit::Child;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

constexpr host::Vector2 kPanelSize{1500, 720};
constexpr host::Vector2 kTileSize{180, 250};
constexpr float kTileStep = 200;
constexpr float kTilesY = 40;
constexpr host::Vector2 kUprightPanel{960, 1060};
constexpr float kTopRowY = 230;  // the upright rows
constexpr float kLowRowY = -50;
constexpr float kUprightClaimY = -330;
const host::Color kGold{1, 0.84f, 0.25f, 1};
const host::Color kInk{0.17f, 0.18f, 0.26f, 1};

/// One tile's parts that change with its state.
struct Tile {
    host::Ref<host::Image> plate;
    host::Ref<host::GameObject> check;
    host::Ref<host::Text> day;
};

/// The popup's scene wiring: opens it when a day is due, paints the tiles and keeps a day
/// from being claimed twice (DailyReward leaves both to the scene).
class DailyRewardScreen : public host::Behaviour {
public:
    host::Ref<host::GameObject> popup;
    host::Ref<DailyReward> daily;
    host::Ref<PopupEffect> zoom;
    std::vector<Tile> tiles;
    host::Ref<host::Button> claim;
    host::Ref<host::Text> note;

    /// The popup opens by itself once a run, on the first main menu with a day due; after
    /// that only the menu's button opens it, so coming back from a level is not interrupted.
    static inline bool openedThisRun = false;

    void Start() override {
        if (openedThisRun || GameConstant::GetDayRewards() == -1) return;
        openedThisRun = true;
        Open();
    }

    void Open() {
        if (!popup || !daily || popup->activeSelf()) return;
        daily->isClaimed = GameConstant::GetDayRewards() == -1;
        daily->Init();
        Paint();
        popup->SetActive(true);
    }

    void Claim() {
        if (!daily || daily->isClaimed) return;
        daily->OnClickBtnClaim();
        // Claimed once for today, whatever the tiles say: a second press pays nothing.
        daily->isClaimed = GameConstant::GetDayRewards() == -1;
        Paint();
        StartSequence(CloseSoon());
    }

    void Close() {
        if (zoom)
            zoom->ClosePopup();
        else if (popup)
            popup->SetActive(false);
    }

private:
    host::Sequence CloseSoon() {
        // Long enough to see the tile turn claimed; the coins fly over the menu.
        co_await host::WaitRealtime(0.8);
        if (popup && popup->activeSelf()) Close();
    }

    void Paint() {
        const bool claimed = daily->isClaimed;
        // Claimed today: the days up to the stored one; otherwise the days before the due one.
        const int done =
            claimed ? host::PlayerPrefs::GetInt(DailyReward::kLastIdxKey, 0) : daily->idReward;
        for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
            const Tile& t = tiles[i];
            const bool isDone = i < done;
            const bool isDue = !claimed && i == daily->idReward;
            const char* art = isDone  ? "UI/daily/tile_claimed"
                              : isDue ? "UI/daily/tile_due"
                                      : "UI/daily/tile_future";
            if (t.plate) t.plate->sprite = host::Resources::Load<host::Sprite>(art);
            if (t.check) t.check->SetActive(isDone);
            if (t.day) t.day->color = isDue ? kInk : host::Color{1, 1, 1, 1};
        }
        if (claim) claim->gameObject()->SetActive(!claimed);
        if (note) {
            note->gameObject()->SetActive(claimed);
            const int next = done % 7 + 1;
            note->text = "Come back tomorrow for day " + std::to_string(next) + "!";
        }
    }
};

/// Icon and amount of one kind on a tile, y from the tile's centre.
void Amount(host::GameObject& tile, const std::string& kind, int amount, float y) {
    host::GameObject* icon = Child(tile, "Icon" + kind);
    Place(icon, UiKit::kCentre, {-44, y}, {64, 64});
    Picture(icon, "UI/icons/" + std::string(kind == "Coin" ? "coin" : "heart"));
    host::Text* text = Label(tile, "Txt" + kind, std::to_string(amount), 44, {50, y}, {104, 60});
    text->alignment = host::TextAlignment::Left;
}

Tile BuildTile(host::GameObject& panel, int index, const DailyRewardConfig& amounts,
               DailyReward& daily) {
    host::GameObject* go = Child(panel, "Day" + std::to_string(index + 1));
    Place(go, UiKit::kCentre, {(index - 3) * kTileStep, kTilesY}, kTileSize);
    // Upright: four tiles above three.
    const bool top = index < 4;
    UiKit::Upright(go, {((top ? index : index - 4) - (top ? 1.5f : 1.0f)) * kTileStep,
                        top ? kTopRowY : kLowRowY});
    Tile tile;
    tile.plate = SlicedPicture(go, "UI/daily/tile_future");
    tile.day = Label(*go, "TxtDay", "Day " + std::to_string(index + 1), 38, {0, 88}, {170, 50});
    auto* item = go->AddComponent<DailyRewardItem>();
    item->coin = amounts.coin;
    item->heart = amounts.heart;
    daily.rewardItem.emplace_back(item);
    if (amounts.coin > 0 && amounts.heart > 0) {
        Amount(*go, "Coin", amounts.coin, 10);
        Amount(*go, "Heart", amounts.heart, -62);
    } else if (amounts.coin > 0) {
        Amount(*go, "Coin", amounts.coin, -20);
    } else {
        Amount(*go, "Heart", amounts.heart, -20);
    }
    host::GameObject* check = Child(*go, "Claimed");
    // Under the amounts, so they stay readable.
    Place(check, UiKit::kCentre, {0, -90}, {64, 64});
    Picture(check, "UI/icons/check");
    tile.check = check;
    return tile;
}

}  // namespace

DailyRewardUi BuildDailyRewardUi(host::GameObject& canvas, host::Button& opener,
                                 const std::shared_ptr<GameAssets>& assets) {
    DailyRewardUi out;
    out.popup = PopupKit::PopupRoot(canvas, "PopupDailyReward");
    host::GameObject* panel = PopupKit::Panel(*out.popup, "Daily Reward", kPanelSize);
    UiKit::Upright(panel, {0, 0}, kUprightPanel);
    out.daily = out.popup->AddComponent<DailyReward>();
    out.daily->rewardConfigs = assets->design.daily;

    // The screen lives outside the popup, so it starts with the menu and can open it.
    host::GameObject* screenObject = Child(canvas, "DailyRewardScreen");
    auto* screen = screenObject->AddComponent<DailyRewardScreen>();
    screen->popup = out.popup;
    screen->daily = out.daily;
    for (int i = 0; i < static_cast<int>(assets->design.daily.size()); ++i)
        screen->tiles.push_back(BuildTile(*panel, i, assets->design.daily[i], *out.daily));

    host::Ref<DailyRewardScreen> self(screen);
    screen->claim = PopupKit::TextButton(*panel, "BtnClaim", "green", "CLAIM", {0, -240}, [self] {
        if (self) self->Claim();
    });
    UiKit::Upright(screen->claim->gameObject(), {0, kUprightClaimY});
    screen->note = Label(*panel, "TxtNote", "", 46, {0, -240}, {1200, 70});
    UiKit::Upright(screen->note->gameObject(), {0, kUprightClaimY}, host::Vector2{900, 70});
    screen->note->color = kGold;
    PopupKit::CloseButton(*panel, [self] {
        if (self) self->Close();
    });

    auto* effect = panel->AddComponent<PopupEffect>();
    effect->effectType = EffectType::Zoom;
    effect->start = {0, 0, 0};
    effect->end = {1, 1, 1};
    host::Ref<host::GameObject> popup(out.popup);
    effect->feedBack.Add([popup] {
        if (popup) popup->SetActive(false);
    });
    screen->zoom = effect;

    opener.onClick.Add([self] {
        if (self) self->Open();
    });
    return out;
}
