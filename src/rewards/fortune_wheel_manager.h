#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace Harlune::Common::SaveLoadSystem {
class DataLoader;
class DataSaver;
}  // namespace Harlune::Common::SaveLoadSystem
namespace host {
class Button;
class GameObject;
class Sprite;
}  // namespace host

class SpinItem;
struct EquipmentModelRealTime;
struct RealTimeCostumeData;
struct SpinWheelData;
struct SpinWheelEQ;
struct SpinWheelModel;
struct WeaponData;
struct WeaponModel;

/// The fortune wheel on its main-menu popup: eight sectors, one free spin every 24 hours
/// (strictly more), any other spin after a rewarded video. A spin turns the wheel for 4 s
/// along the smootherstep curve, five whole turns clockwise plus one of the eight stop
/// angles drawn with equal chance, and hands the sector's prize to the congratulation popup.
/// A skin and a weapon the player does not own are drawn once per installation and saved as
/// "SpinWheelEQ"; once owned (or when none could be drawn) their sectors pay hearts.
class FortuneWheelManager : public host::Behaviour {
public:
    // Designer wiring.
    std::shared_ptr<SpinWheelData> spinWheelData;  ///< the eight sector records
    std::shared_ptr<RealTimeCostumeData> costumes;
    std::shared_ptr<WeaponData> weaponData;
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    host::Ref<Harlune::Common::SaveLoadSystem::DataLoader> dataLoader;
    host::Ref<host::Button> TurnButton;
    host::Ref<host::Button> closePopup;
    host::Ref<host::GameObject> Circle;  ///< the rotating wheel
    host::Ref<host::GameObject> freeSpin;
    host::Ref<host::GameObject> adsSpin;
    std::shared_ptr<host::Sprite> sprCoin;
    std::shared_ptr<host::Sprite> sprHeart;
    std::vector<host::Ref<SpinItem>> spinItems;  ///< the faces, in sector order

    // Run time.
    bool _isStarted = false;
    std::array<float, 8> _sectorsAngles{};
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    std::vector<std::shared_ptr<WeaponModel>> weaponModels;
    std::vector<std::shared_ptr<EquipmentModelRealTime>> equipmentModels;
    std::shared_ptr<SpinWheelEQ> spinWheelEQ;
    std::shared_ptr<EquipmentModelRealTime> model;  ///< the drawn skin as the table holds it
    bool isSkinUnlock = false;
    bool isWeaponUnlock = false;
    int lastReward = -1;  ///< the sector the last spin paid, -1 before any

    static constexpr const char* kLastDateSpunKey = "LastDateSpun";
    static constexpr float kSpinSeconds = 4;
    /// 24 hours in 100-ns ticks.
    static constexpr std::int64_t kFreeSpinTicks = 864'000'000'000;

    /// The opening steps, at every activation: the drawn pair, the faces, the markers.
    void OnEnable() override;
    /// Buttons follow the spin; a running spin advances by the frame's time.
    void Update() override;

    /// The spin button: free when due, otherwise behind the rewarded-video gate.
    void TurnWheel();
    /// Starts a spin to a drawn stop angle; a due free spin moves the free-spin clock. The
    /// prize of the sector it will stop on is the player's at once (Settle): a game that
    /// ends while the wheel turns keeps the spin's prize with the spin.
    void OnWheelSpun();
    /// True when strictly more than 24 hours passed since the last free spin (or none).
    bool ShowWheelToPlayer() const;
    /// Shows the free-spin or the video marker.
    void CheckShowWheel();
    /// Fills the eight faces from the sector records and the drawn pair.
    void InitSpinItem();
    /// Ends a spin: the sector under the pointer pays through Reward.
    void GiveAwardByAngle();
    /// Opens the congratulation popup with the sector's prize, settled first unless the spin
    /// that stopped there settled it.
    void Reward(int reward);

    /// Advances a running spin by dt seconds (what Update does each frame).
    void Step(float dt);
    /// The sector a rest angle (degrees, reduced modulo 360) stands for, or -1.
    static int SectorAt(int restAngle);

private:
    /// A sector's prize as it was settled.
    struct Prize {
        enum class Kind { Coins, Hearts, Skin, Weapon } kind = Kind::Coins;
        int sector = -1;
        int amount = 0;
    };
    /// The sector's prize becomes the player's and is saved: a skin or weapon unlocked, the
    /// single amount of coins or hearts banked (the congratulation popup shows it, and
    /// banks it again for a doubling). Nothing without the UI hub.
    std::optional<Prize> Settle(int sector);
    /// What a sector pays as things stand (a won skin's or weapon's sector pays hearts).
    std::optional<Prize::Kind> PaysNow(const SpinWheelModel& m) const;
    std::optional<Prize> settled_;  ///< the running spin's prize, until the wheel stops

    void Open();
    void DrawPair();
    void ApplyRotation();
    /// The drawn skin or weapon is owned, or there is none to win: the sector pays hearts.
    bool SkinPaysHearts() const;
    bool WeaponPaysHearts() const;
};
