#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

struct EquipmentModelRealTime;
struct RealTimeEquipment;

namespace host {
class SpriteLibrary;
}

/// Dresses the hero in the selected skin, or once in the trial skin ("Try Skin").
class Vonk_CharacterSkin : public host::Behaviour {
public:
    /// The hero's skinning component.
    host::Ref<host::SpriteLibrary> spriteLibrary;
    /// The selected-skin slot and the trial-skin slot, shared with the wardrobe.
    std::shared_ptr<RealTimeEquipment> realTimeSelectSkin;
    std::shared_ptr<RealTimeEquipment> realTimeTrySkin;

    /// Draws the hero from the skin's sprite library from now on; an empty skin is ignored.
    void ReplaceSkin(const std::shared_ptr<EquipmentModelRealTime>& equipment);

    void Start() override;
};
