#pragma once

#include <memory>
#include <vector>

#include "game_state/reward_tables.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/engine/sequence.h"

namespace host {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace host

struct RealTimeEquipment;
struct Weapon;

/// One lottery chest: draws a prize from its table when set up, opens for a rewarded video,
/// which pays the prize through the hub at once, and a second later raises the amounts out
/// of itself while the hub's counters count up to them.
class LoteryItem : public host::Behaviour {
public:
    std::shared_ptr<LoteryReward> loteryReward;  ///< the table the chest draws from
    /// Plays the opening on the trigger "open".
    host::Ref<host::Animator> animator;
    host::Ref<host::Text> txtcoin;   ///< "+coins", rises out of the open chest
    host::Ref<host::Text> txtheart;  ///< "+hearts"
    host::Ref<host::Image> iconEquipment;
    host::Ref<host::GameObject> questionMark;  ///< shown on a closed chest
    std::vector<host::Ref<host::Button>> btnOpen;
    int coin = 0;
    int heart = 0;
    std::shared_ptr<RealTimeEquipment> equipment;
    std::shared_ptr<Weapon> weapon;
    /// An item chest is never set up; opening it only hides its controls and logs.
    bool isEquiment = false;
    std::shared_ptr<LoteryItemReward> itemReward;  ///< the drawn record

    /// Runs as the amounts rise out of the chest, with the coins and hearts shown (0 for a
    /// kind it does not pay): the scene's flight to the counters and its buzz.
    host::Responses<int, int> rewardShown;

    /// Hides the amount texts (scale zero) until the reveal.
    void Start() override;
    void OnDisable() override;

    /// Draws a record of the table at a uniformly random index (chests draw independently)
    /// unless isEquiment; an empty table leaves the chest empty.
    void Setup(bool isEquiment);
    /// Bound to the open controls: for a rewarded video, opens the chest once.
    void OpenChest();
    /// The timed reveal: after 1 s the amounts (paid already) rise and are counted up.
    host::Sequence ShowReward();

    /// The video was watched: the chest is open for the rest of the popup's life.
    bool opened() const { return opened_; }
    /// Opened and its reveal not yet done (what it paid is not counted up yet).
    bool revealing() const { return revealing_; }

    static constexpr float kRevealDelaySeconds = 1.0f;
    static constexpr float kRiseSeconds = 0.5f;

private:
    void OnVideoWatched();
    void Rise(host::Text* label);

    bool opened_ = false;
    bool revealing_ = false;
};
