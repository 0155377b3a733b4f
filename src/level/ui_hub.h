#pragma once

#include <memory>

namespace host {
class Sprite;
}

/// What level components ask of the level's interface hub (hearts, rewards, the lottery,
/// the key and player icons). The hub itself is built elsewhere; components reach it only
/// through UIHub::Instance() and do nothing when it is absent.
class IUIHub {
public:
    virtual ~IUIHub() = default;
    /// True when the level's rescue skin is still to be claimed: the hub opens its reward popup.
    virtual bool CheckReward() { return false; }
    /// True on a lottery level: the hub opens its lottery popup.
    virtual bool CheckLotery() { return false; }
    /// Saves that many more hearts at once and counts the heart counter up to them.
    virtual void HeartUpdate(int hearts) { (void)hearts; }
    /// Refreshes the heart counter from the saved hearts.
    virtual void UpdateHeat() {}
    /// Shows the player's head icon in the top bar.
    // By value: an override keeps the sprite and moves it in.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void SetIconPlayer(std::shared_ptr<host::Sprite> icon) { (void)icon; }
    /// Shows the collected key.
    virtual void KeyCollecting() {}
    /// The key opened the cage: it leaves the top bar.
    virtual void KeyUsed() {}
};

namespace UIHub {
/// The level's hub, or nullptr when there is none.
IUIHub* Instance();
/// The hub registers itself when it opens and passes nullptr before it goes away.
void Set(IUIHub* hub);
}  // namespace UIHub
