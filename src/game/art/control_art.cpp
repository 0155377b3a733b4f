/*
 * Maps input actions to icon paths and builds the look of the touch controls from that table,
 * loading each icon as a sprite. SignArt supplies the backing sprite.
 */
#include "game/art/control_art.h"

#include "game/art/world_animations.h"
#include "host/data/resources.h"

TouchIcons OnScreenControlIcons() {
    TouchIcons icons;
    // The action's integer value is the slot, and OnScreenControlsLook reads the table by the same
    // cast.
    icons[static_cast<int>(host::InputAction::Left)] = "UI/icons/arrow_left";
    icons[static_cast<int>(host::InputAction::Right)] = "UI/icons/arrow_right";
    icons[static_cast<int>(host::InputAction::Jump)] = "UI/icons/jump";
    icons[static_cast<int>(host::InputAction::Attack)] = "UI/icons/attack";
    icons[static_cast<int>(host::InputAction::Pause)] = "UI/icons/pause";
    return icons;
}

host::OnScreenControlsDef OnScreenControlsLook() {
    const TouchIcons icons = OnScreenControlIcons();
    const auto icon = [&icons](host::InputAction action) {
        return host::Resources::Load<host::Sprite>(icons[static_cast<int>(action)]);
    };
    // Four action sprites and the backing are set here; the table's pause icon is not among them.
    host::OnScreenControlsDef def;
    def.leftSprite = icon(host::InputAction::Left);
    def.rightSprite = icon(host::InputAction::Right);
    def.jumpSprite = icon(host::InputAction::Jump);
    def.attackSprite = icon(host::InputAction::Attack);
    def.backingSprite = SignArt("touch");  // the signposts show touch on the same backing
    return def;
}

std::shared_ptr<host::Sprite> SignArt(const std::string& name) {
    // A name starting with "UI/" is used as a whole resource path; any other, such as "touch",
    // becomes "signs/touch" for WorldSprite.
    if (name.starts_with("UI/")) return host::Resources::Load<host::Sprite>(name);
    return WorldSprite("signs/" + name);
}
