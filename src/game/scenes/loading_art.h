#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Image;
}  // namespace host

struct RealTimeEquipment;

/// Keeps the Image and the Text on its object as opaque as `source` times their own
/// opacity, and hidden while the source draws nothing (an empty fill): the title and the
/// hero on the loading panel fade with its background.
class FollowOpacity : public host::Behaviour {
public:
    host::Ref<host::Image> source;

    void Start() override;
    void LateUpdate() override;

private:
    float imageAlpha_ = 1;
    float textAlpha_ = 1;
};

/// Shows the full figure of the skin worn on its object's Image once the saves are read
/// (the data manager starts first); the picture it was built with stays without one.
class SelectedSkinPicture : public host::Behaviour {
public:
    std::shared_ptr<RealTimeEquipment> selectedSkin;

    void Start() override;
};
