/*
 * Chooses, saves and shows the set of skins on offer. Opening the board empties the list, so
 * SetGiftData goes on to CheckData, which loads the saved set or picks a new one, then builds the
 * cards or reuses them. Taking a skin runs SetData and then CheckGift, whose closing SetGiftData
 * call replaces the set once no gift in it is unowned. The list holds the costume table's own
 * records, so a skin marked owned through one is owned in the other.
 */
#include "rewards/ui_gifts.h"

#include <algorithm>
#include <string>

#include "game_state/prefs.h"
#include "host/engine/prefab.h"
#include "host/platform/player_prefs.h"
#include "rewards/gift_item.h"

namespace {

// Returns the table's own record, not a copy, so CheckGift can mark ownership through it; nullptr
// when no id matches.
std::shared_ptr<EquipmentModelRealTime> SkinOfId(const RealTimeCostumeData& table, int id) {
    for (const auto& skin : table.skins)
        if (skin && skin->id == id) return skin;
    return nullptr;
}

}  // namespace

void UIGifts::OnEnable() {
    giftData = std::make_shared<GiftData>();
    isReset = false;
    SetGiftData();
}

void UIGifts::SetGiftData() {
    if (giftData && !giftData->giftModels.empty()) {
        const bool anyUnowned =
            std::any_of(giftData->giftModels.begin(), giftData->giftModels.end(),
                        [](const auto& gift) { return gift && !gift->isUnlock; });
        if (anyUnowned) {
            isReset = false;
            return;
        }
        // Makes CheckData pass over the saved set, which would otherwise be loaded again because
        // its key still exists.
        isReset = true;
    }
    CheckData();
}

void UIGifts::CheckData() {
    if (!giftData) giftData = std::make_shared<GiftData>();
    premium.clear();
    coin.clear();
    bool choose = isReset || !host::PlayerPrefs::HasKey(std::string(GiftData::ClassName));
    if (!choose) {
        if (dataLoader) dataLoader->Load<GiftData>(giftData.get());
        modelRealTimes.clear();
        // The table's own records: ownership shown is always the table's. A saved gift the
        // table no longer has is left out.
        if (costumes)
            for (const auto& saved : giftData->giftModels)
                if (saved)
                    if (auto skin = SkinOfId(*costumes, saved->id)) modelRealTimes.push_back(skin);
        // Swaps the loaded entries for table records, so a later mark by SetData also reaches the
        // table.
        giftData->giftModels = modelRealTimes;
        // A saved set that names no skin of the table (unreadable, or from an older table)
        // would leave the board empty for good: a new set is chosen instead.
        choose = giftData->giftModels.empty();
    }
    if (choose) {
        giftData->giftModels.clear();
        if (costumes) {
            for (const auto& skin : costumes->skins) {
                if (!skin) continue;
                if (skin->isPremium && !skin->isUnlock) premium.push_back(skin);
                if (skin->isCoin && !skin->isUnlock) coin.push_back(skin);
            }
        }
        // With 3 premium and 6 coin skins unowned the set is 1 + 4 = 5 gifts, premium first; with
        // no premium and 2 coin skins it is just those 2.
        if (!premium.empty()) giftData->giftModels.push_back(premium.front());
        for (size_t i = 0; i < coin.size() && i < static_cast<size_t>(kCoinGifts); ++i)
            giftData->giftModels.push_back(coin[i]);
        if (dataSaver) dataSaver->Save<GiftData>(giftData.get(), [](bool) {});
    }

    const auto& gifts = giftData->giftModels;
    if (giftItems.empty()) {
        TotalItemCount = static_cast<int>(gifts.size());
        InitData();
        return;
    }
    // Cards are reused by position: with 5 cards and 3 gifts, the first three are filled and the
    // last two hidden.
    for (size_t i = 0; i < giftItems.size(); ++i) {
        GiftItem* item = giftItems[i].get();
        if (!item) continue;
        const bool shown = i < gifts.size();
        item->gameObject()->SetActive(shown);
        if (shown) item->Init(gifts[i]);
    }
}

void UIGifts::InitData() {
    if (!giftItem || !giftData) return;
    for (const auto& gift : giftData->giftModels) {
        host::GameObject* go = host::Instantiate(*giftItem, parent.get());
        if (!go) continue;
        // Numbered in display order, so each card has a path of its own.
        go->name = giftItem->name + std::to_string(giftItems.size() + 1);
        go->SetActive(true);
        GiftItem* item = go->GetComponent<GiftItem>();
        if (!item) continue;
        // WatchAds and OnClickUnlock reach the board through this pointer.
        item->uiGifts = this;
        item->Init(gift);
        giftItems.emplace_back(item);
    }
}

void UIGifts::ReFesh() {
    for (const auto& item : giftItems)
        if (item) item->Refresh();
}

void UIGifts::SetData(const EquipmentModelRealTime& model) {
    if (!giftData) return;
    for (const auto& gift : giftData->giftModels)
        if (gift && gift->id == model.id) gift->isUnlock = true;
    if (dataSaver) dataSaver->Save<GiftData>(giftData.get(), [](bool) {});
}

void UIGifts::CheckGift(const EquipmentModelRealTime& model) {
    if (costumes)
        if (auto skin = SkinOfId(*costumes, model.id)) skin->isUnlock = true;
    // The counter returns to 0 in the save's completion callback, or directly when there is no
    // saver, so videos spent on this skin do not count towards the next.
    if (dataSaver)
        dataSaver->Save<RealTimeCostumeData>(costumes.get(), [](bool) { Prefs::SetAdsCount(0); });
    else
        Prefs::SetAdsCount(0);
    SetGiftData();
}
