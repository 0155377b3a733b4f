#pragma once

#include <memory>
#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class SpriteLibrary;
class Text;
}  // namespace host

struct EquipmentModelRealTime;
struct PlayerData;
class UIGifts;

/// One offered skin of the gifts board: collecting (watch button), available (yellow take
/// button and highlight) or owned (grey button reading "UnLocked").
class GiftItem : public host::Behaviour {
public:
    std::shared_ptr<PlayerData> playerData;  ///< for the analytics level
    host::Ref<UIGifts> uiGifts;
    /// Dresses a character preview in the skin (optional).
    host::Ref<host::SpriteLibrary> skinning;
    /// Shows the skin's shop picture (optional): the preview on an interface card.
    host::Ref<host::Image> imgPreview;
    host::Ref<host::GameObject> boderYellow;
    host::Ref<host::Slider> slider;
    host::Ref<host::Button> btnWatchAds;
    host::Ref<host::Button> btnUnLock;
    std::shared_ptr<host::Sprite> sprGray;
    std::shared_ptr<host::Sprite> sprYellow;
    host::Ref<host::Text> txtPrecenAds;  ///< "7/10"
    host::Ref<host::Text> txtUnlock;     ///< the take button's caption
    /// Optional: the skin's name, and a mark shown on premium skins.
    host::Ref<host::Text> txtName;
    host::Ref<host::GameObject> premiumBadge;
    std::shared_ptr<EquipmentModelRealTime> equipmentModel;
    int totalAdUnlock = 0;  ///< videos needed: 12 premium, 10 coin skin

    /// Shows the skin and its state.
    void Init(std::shared_ptr<EquipmentModelRealTime> model);
    void Refresh();
    /// Shows collecting, available or owned from the shared video counter.
    void CheckUnlock();
    /// Bound to btnWatchAds: one more gift video counted, for a rewarded video.
    void WatchAds();
    /// Bound to btnUnLock: takes the skin when it is available.
    void OnClickUnlock();

    static constexpr int kPremiumVideos = 12;
    static constexpr int kCoinVideos = 10;
    static constexpr const char* kUnlockedText = "UnLocked";
    static constexpr const char* kTakeText = "Get";

    /// "hero_forest" → "Hero Forest": the name a card shows.
    static std::string DisplayName(const std::string& assetName);
};
