#pragma once

#include <memory>
#include <vector>

#include "common/save_load/data_saver.h"
#include "game_state/equipment.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
class Prefab;
}  // namespace host

class GiftItem;

/// The gifts board: offers the first unowned premium skin and the first four unowned coin
/// skins for rewarded videos, keeps the offered set under "GiftData" until its last
/// unowned gift is taken here, then chooses a new one.
class UIGifts : public host::Behaviour {
public:
    std::shared_ptr<RealTimeCostumeData> costumes;  ///< the run-time skin table
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    host::Ref<Harlune::Common::SaveLoadSystem::DataLoader> dataLoader;
    std::shared_ptr<GiftData> giftData = std::make_shared<GiftData>();
    /// The template of one offered skin; its root carries a GiftItem.
    std::shared_ptr<host::Prefab> giftItem;
    host::Ref<host::GameObject> parent;  ///< where the items are made
    std::vector<std::shared_ptr<EquipmentModelRealTime>> premium;
    std::vector<std::shared_ptr<EquipmentModelRealTime>> coin;
    std::vector<host::Ref<GiftItem>> giftItems;
    /// The table's records of the loaded gifts, rebuilt on every load.
    std::vector<std::shared_ptr<EquipmentModelRealTime>> modelRealTimes;
    int TotalItemCount = 5;
    /// Every offered gift is owned: a new set must be chosen.
    bool isReset = false;

    /// Each opening: a fresh gift list, then SetGiftData().
    void OnEnable() override;

    /// Keeps a set with an unowned gift; otherwise (or with none yet) CheckData().
    void SetGiftData();
    /// Chooses and saves a new set, or loads the saved one, and shows it.
    void CheckData();
    /// Makes one item per gift under parent.
    void InitData();
    /// Every item shows its state again.
    void ReFesh();
    /// Marks the gift of the same id owned and saves the gift list.
    void SetData(const EquipmentModelRealTime& model);
    /// Marks the table's skin of the same id owned and saves the table; the video counter
    /// starts again at 0; a new set follows when no offered gift is left unowned.
    void CheckGift(const EquipmentModelRealTime& model);

    static constexpr int kCoinGifts = 4;
};
