/*
 * Runs the wheel from opening to payout. Opening loads or draws the skin and weapon on offer and
 * paints the faces. A spin fixes its stop angle first and settles that sector's prize at once;
 * Step then only turns the wheel, and when it stops Reward shows the settled prize in the popup.
 * Faces and settlement both ask PaysNow what a sector pays, so they follow one rule. The drawn
 * pair is shared through spinWheelEQ and model.
 */
#include "rewards/fortune_wheel_manager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "common/save_load/data_saver.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/reward_tables.h"
#include "game_state/weapon.h"
#include "host/engine/frame_schedule.h"
#include "host/engine/log.h"
#include "host/engine/time.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "host/platform/random.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "level_ui/ui_manager.h"
#include "menus/ui_congratulation.h"
#include "rewards/spin_item.h"
#include "services/rewarded_video_gate.h"

namespace {

void Show(host::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

/// "+" and the amount, shown, on a face's label.
void ShowAmount(host::Text* label, int amount) {
    if (!label) return;
    label->gameObject()->SetActive(true);
    label->text = "+" + std::to_string(amount);
}

/// Only `shown` of the face's four pictures is visible.
void ShowOnly(const SpinItem& face, host::GameObject* shown) {
    for (host::GameObject* object :
         {face.ObjCoin(), face.ObjHeart(), face.ObjSkin(), face.ObjWeapon()})
        Show(object, object == shown);
}

// Gives null for a missing table as well as for an unknown id, so callers need only one test.
std::shared_ptr<WeaponModel> FindWeapon(const WeaponData* table, int id) {
    if (!table) return nullptr;
    for (const auto& weapon : table->weapons)
        if (weapon && weapon->id == id) return weapon;
    return nullptr;
}

}  // namespace

void FortuneWheelManager::OnEnable() { Open(); }

void FortuneWheelManager::Open() {
    // Starts from an empty record and cleared flags, so that nothing of the last opening decides
    // what the sectors pay now.
    spinWheelEQ = std::make_shared<SpinWheelEQ>();
    isSkinUnlock = false;
    isWeaponUnlock = false;
    model.reset();
    // A saved pair is loaded rather than drawn again, which keeps the same skin and weapon on
    // offer across openings.
    if (host::PlayerPrefs::HasKey(SpinWheelEQ::ClassName)) {
        if (dataLoader) dataLoader->Load<SpinWheelEQ>(spinWheelEQ.get());
        if (spinWheelEQ->equipmentModel && costumes) {
            // The saved skin serves only for its id. The table's own entry is looked up because it
            // holds the current unlock state, and Settle changes that entry.
            for (const auto& skin : costumes->skins) {
                if (skin && skin->id == spinWheelEQ->equipmentModel->id) {
                    model = skin;
                    break;
                }
            }
            if (model && model->isUnlock) isSkinUnlock = true;
        }
        if (spinWheelEQ->weaponModel) {
            const auto weapon = FindWeapon(weaponData.get(), spinWheelEQ->weaponModel->id);
            if (weapon && weapon->isUnlock) isWeaponUnlock = true;
        }
    } else {
        DrawPair();
    }
    InitSpinItem();
    CheckShowWheel();
}

void FortuneWheelManager::DrawPair() {
    // Filled afresh at each draw: an opening that found nothing to draw leaves no
    // candidates behind to be counted twice by the next.
    equipmentModels.clear();
    weaponModels.clear();
    if (costumes) {
        for (const auto& skin : costumes->skins) {
            if (!skin) continue;
            if (skin->isPremium && !skin->isUnlock) equipmentModels.push_back(skin);
            if (skin->isCoin && !skin->isUnlock) equipmentModels.push_back(skin);
        }
    }
    if (weaponData) {
        for (const auto& weapon : weaponData->weapons)
            if (weapon && !weapon->isUnlock) weaponModels.push_back(weapon);
    }
    // Both or neither: if one list is empty, nothing is drawn or saved. model stays null, so the
    // skin sector pays hearts, and the next opening tries the draw again.
    if (equipmentModels.empty() || weaponModels.empty()) return;
    // The upper bound leaves the last candidate out unless it is the only one.
    const int skinCount = static_cast<int>(equipmentModels.size());
    model = equipmentModels[host::Random::Range(0, skinCount - 1)];
    spinWheelEQ->equipmentModel = model;
    const int weaponCount = static_cast<int>(weaponModels.size());
    spinWheelEQ->weaponModel = weaponModels[host::Random::Range(0, weaponCount - 1)];
    if (dataSaver) dataSaver->Save<SpinWheelEQ>(spinWheelEQ.get(), [](bool) {});
}

// PaysNow answers Skin only when this is false, so InitSpinItem and Settle may use model without
// testing it.
bool FortuneWheelManager::SkinPaysHearts() const { return isSkinUnlock || !model; }

// The same promise for weapons: when this is false, the record, its weapon and the table entry all
// exist, and Settle uses them untested.
bool FortuneWheelManager::WeaponPaysHearts() const {
    return isWeaponUnlock || !spinWheelEQ || !spinWheelEQ->weaponModel ||
           !FindWeapon(weaponData.get(), spinWheelEQ->weaponModel->id);
}

void FortuneWheelManager::InitSpinItem() {
    if (spinItems.empty() || !spinWheelData) return;
    const auto& records = spinWheelData->spinWheelModels;
    // Stops at the shorter list, so a missing face or record is never read.
    for (size_t i = 0; i < records.size() && i < spinItems.size(); ++i) {
        SpinItem* face = spinItems[i].get();
        if (!face || !records[i]) continue;
        const SpinWheelModel& m = *records[i];
        const std::optional<Prize::Kind> kind = PaysNow(m);
        // A record with no kind set leaves its face as the scene has it.
        if (!kind) continue;
        switch (*kind) {
            case Prize::Kind::Coins:
                ShowOnly(*face, face->ObjCoin());
                ShowAmount(face->TxtCoin(), m.coinNumber);
                break;
            case Prize::Kind::Hearts:
                ShowOnly(*face, face->ObjHeart());
                ShowAmount(face->TxtHeart(), m.heartNumber);
                break;
            case Prize::Kind::Skin:
                ShowOnly(*face, face->ObjSkin());
                if (face->ImgSkin()) face->ImgSkin()->sprite = model->iconHeadCharacter();
                break;
            case Prize::Kind::Weapon:
                ShowOnly(*face, face->ObjWeapon());
                if (face->ImgWeapon())
                    face->ImgWeapon()->sprite = spinWheelEQ->weaponModel->sprWeapon.weapon;
                break;
        }
    }
}

std::optional<FortuneWheelManager::Prize::Kind> FortuneWheelManager::PaysNow(
    const SpinWheelModel& m) const {
    // The first flag set wins, in the order coins, hearts, skin, weapon. A skin or weapon sector
    // that falls back to hearts pays the record's own heartNumber.
    if (m.isCoin) return Prize::Kind::Coins;
    if (m.isHeart) return Prize::Kind::Hearts;
    if (m.isSkin) return SkinPaysHearts() ? Prize::Kind::Hearts : Prize::Kind::Skin;
    if (m.isWeapon) return WeaponPaysHearts() ? Prize::Kind::Hearts : Prize::Kind::Weapon;
    return std::nullopt;
}

bool FortuneWheelManager::ShowWheelToPlayer() const {
    const std::string text = host::PlayerPrefs::GetString(kLastDateSpunKey, "0");
    std::int64_t stored = 0;
    // A text that is not a tick count reads as never spun.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
    if (error != std::errc() || end != text.data() + text.size()) stored = 0;
    return stored < host::Clock::Now().Ticks() - kFreeSpinTicks;
}

void FortuneWheelManager::CheckShowWheel() {
    const bool free = ShowWheelToPlayer() || !host::PlayerPrefs::HasKey(kLastDateSpunKey);
    Show(freeSpin.get(), free);
    Show(adsSpin.get(), !free);
}

void FortuneWheelManager::TurnWheel() {
    if (_isStarted) return;  // the button is off while it spins; keys must not restart it
    if (ShowWheelToPlayer()) {
        OnWheelSpun();
        return;
    }
    // The video can outlast this object, so the callback checks the reference before starting the
    // spin.
    host::Ref<FortuneWheelManager> self(this);
    RewardedVideoGate::Run([self](bool ok) {
        if (!ok || !self) return;
        self->OnWheelSpun();
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::WatchAdsSpin);
    });
}

void FortuneWheelManager::OnWheelSpun() {
    _currentLerpRotationTime = 0;
    _sectorsAngles = {45, 90, 135, 180, 225, 270, 310, 360};
    const float angle = _sectorsAngles[host::Random::Range(0, 8)];
    _isStarted = true;
    // 1800 is five whole turns, and the minus sign turns the wheel clockwise. A drawn 90 gives
    // -1890, which reduces modulo 360 to -90, sector 6; a drawn 360 gives -2160, which reduces to
    // 0, sector 0.
    _finalAngle = -(angle + 1800);
    // Only a free spin moves the free-spin clock, not one paid by a video.
    if (ShowWheelToPlayer())
        host::PlayerPrefs::SetString(kLastDateSpunKey, std::to_string(host::Clock::Now().Ticks()));
    // Needs _finalAngle set above. The sector is worked out just as it will be when the wheel
    // stops, so Reward finds the prize settled for the same sector.
    settled_ = Settle(SectorAt(static_cast<int>(std::fmod(_finalAngle, 360.0f))));
}

void FortuneWheelManager::Update() {
    // Read before Step, so the buttons come back on the frame after the wheel stops.
    const bool idle = !_isStarted;
    if (TurnButton) {
        TurnButton->interactable = idle;
        if (auto* image = TurnButton->gameObject()->GetComponent<host::Image>())
            image->color = {1, 1, 1, idle ? 1.0f : 0.5f};
    }
    if (closePopup) closePopup->interactable = idle;
    Step(host::Time::deltaTime);
}

void FortuneWheelManager::Step(float dt) {
    if (!_isStarted) return;
    host::FrameSchedule::EveryFrame();  // turning: every frame shows it
    _currentLerpRotationTime += dt;
    if (_currentLerpRotationTime > kSpinSeconds) {
        // Clamped so that the curve ends at exactly 1 however far the last frame overshot.
        _currentLerpRotationTime = kSpinSeconds;
        _isStarted = false;
        // The rest angle is reduced before the payout because GiveAwardByAngle reads it; it is
        // also where the next spin starts turning from.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        GiveAwardByAngle();
    }
    // Runs after the payout too: at full time the curve gives 1, so the wheel lands on _finalAngle
    // although _startAngle has just changed.
    ApplyRotation();
}

void FortuneWheelManager::ApplyRotation() {
    const float d = _currentLerpRotationTime / kSpinSeconds;
    // Starts and ends with no speed. After 1 s of 4, d is 0.25 and s about 0.104, so a turn from 0
    // to -1845 has reached about -191 degrees; at 2 s, s is 0.5.
    const float s = d * d * d * (d * (6 * d - 15) + 10);
    if (Circle) Circle->transform.localRotationZ = _startAngle + (_finalAngle - _startAngle) * s;
}

int FortuneWheelManager::SectorAt(int restAngle) {
    // Matches the stop angles of OnWheelSpun exactly, -310 included, so the two lists must change
    // together.
    switch (restAngle) {
        case 0:
            return 0;
        case -310:
            return 1;
        case -270:
            return 2;
        case -225:
            return 3;
        case -180:
            return 4;
        case -135:
            return 5;
        case -90:
            return 6;
        case -45:
            return 7;
        default:
            return -1;
    }
}

void FortuneWheelManager::GiveAwardByAngle() {
    lastReward = SectorAt(static_cast<int>(_startAngle));
    host::Log::Debug("fortune wheel stops on sector " + std::to_string(lastReward));
    // An angle that matches no sector pays nothing and opens no popup.
    if (lastReward >= 0) Reward(lastReward);
}

std::optional<FortuneWheelManager::Prize> FortuneWheelManager::Settle(int sector) {
    UIManager* hub = UIManager::Instance();
    const auto* records = spinWheelData ? &spinWheelData->spinWheelModels : nullptr;
    // Tests everything before anything is banked or unlocked, so a failed call changes nothing and
    // Reward can try again.
    if (!hub || !records || sector < 0 || sector >= static_cast<int>(records->size()) ||
        !(*records)[sector])
        return std::nullopt;
    const SpinWheelModel& m = *(*records)[sector];
    const std::optional<Prize::Kind> kind = PaysNow(m);
    if (!kind) return std::nullopt;
    Prize prize{*kind, sector, 0};
    switch (*kind) {
        case Prize::Kind::Coins:
            prize.amount = m.coinNumber;
            hub->BankCoins(prize.amount);
            break;
        case Prize::Kind::Hearts:
            prize.amount = m.heartNumber;
            hub->BankHearts(prize.amount);
            break;
        case Prize::Kind::Skin:
            if (costumes) {
                // Unlocks the table entry but leaves isSkinUnlock alone, so the face keeps showing
                // the skin until Reward reopens the wheel.
                for (const auto& skin : costumes->skins)
                    if (skin && skin->id == model->id) skin->isUnlock = true;
                if (dataSaver) dataSaver->Save<RealTimeCostumeData>(costumes.get(), [](bool) {});
            }
            break;
        case Prize::Kind::Weapon: {
            const int id = spinWheelEQ->weaponModel->id;
            for (const auto& weapon : weaponData->weapons)
                if (weapon && weapon->id == id) weapon->isUnlock = true;
            if (dataSaver) dataSaver->Save<WeaponData>(weaponData.get(), [](bool) {});
            break;
        }
    }
    return prize;
}

void FortuneWheelManager::Reward(int reward) {
    UIManager* hub = UIManager::Instance();
    if (!hub) return;
    // Taken out and cleared, since moving from an optional leaves it engaged; the same prize must
    // not be shown by a second call.
    std::optional<Prize> prize = std::move(settled_);
    settled_.reset();
    // Covers a direct call and a spin that could not settle at its start, for example without the
    // hub.
    if (!prize || prize->sector != reward) prize = Settle(reward);
    host::Behaviour* popup = hub->Congratulation();
    // Activated before the prize is filled in, the order SetSpinReward asks for.
    if (popup) popup->gameObject()->SetActive(true);
    auto* congratulation = dynamic_cast<UICongratulation*>(popup);
    if (prize) {
        switch (prize->kind) {
            case Prize::Kind::Coins:
                if (congratulation)
                    congratulation->SetSpinReward(prize->amount, sprCoin, true, false);
                break;
            case Prize::Kind::Hearts:
                if (congratulation)
                    congratulation->SetSpinReward(prize->amount, sprHeart, false, true);
                break;
            case Prize::Kind::Skin:
                if (congratulation)
                    congratulation->SetSpinReward(0, model->iconHeadCharacter(), false, false);
                // The faces follow once the wheel has stopped: the won skin's pays hearts.
                Open();
                // Open clears the flags and looks model up again, so the popup takes its icon
                // before that call and the flag is set after it.
                isSkinUnlock = true;
                break;
            case Prize::Kind::Weapon:
                if (congratulation)
                    congratulation->SetSpinReward(0, spinWheelEQ->weaponModel->sprWeapon.weapon,
                                                  false, false);
                Open();
                isWeaponUnlock = true;
                break;
        }
    }
    // A free spin moved its clock when it started; the marker changes over only here, once the
    // wheel has stopped.
    CheckShowWheel();
}
