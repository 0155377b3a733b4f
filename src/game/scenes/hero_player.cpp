/*
 * Builds the hero's prefab: a builder that dresses a root object with the rig, the body, the
 * behaviours, the blade and the magnet. Parts are created before whatever points at them, so the
 * wiring at the end finds the rig's sprites and the magnet's circle ready. A hit, a death, a
 * revival and a jump reach other parts through callbacks added here. The builder shares the asset
 * set, and the skin and weapon components are handed its entries.
 */
#include "game/scenes/hero_player.h"

#include "game/art/hero_rig.h"
#include "game/game_assets.h"
#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/circle_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_auto_movement.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/character_jump.h"
#include "host/platformer/character_stomp.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/health.h"
#include "host/platformer/magnet.h"
#include "host/platformer/melee_weapon.h"
#include "host/platformer/platformer_layers.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"
#include "level/using_magnet.h"
#include "level/vonk_character_skin.h"
#include "level/vonk_character_weapon.h"
#include "services/vibratable.h"

namespace {

constexpr int kHeroSortingLayer = 5;
constexpr float kMagnetRadius = 4.5f;
// A press this long before the blade is ready swings as soon as it is.
constexpr float kAttackBufferSeconds = 0.2f;

// Follows child names down from root, one level a step. A missing child turns the cursor null, the
// remaining names then pass without effect, and the result is null, as it is when the last object
// has no renderer.
host::SpriteRenderer* RendererAt(host::GameObject& root, std::initializer_list<const char*> path) {
    host::GameObject* at = &root;
    for (const char* name : path) {
        at = at ? at->transform.Find(name) : nullptr;
    }
    return at ? at->GetComponent<host::SpriteRenderer>() : nullptr;
}

void BuildHero(host::GameObject& hero, const GameAssets& assets) {
    hero.tag = "Player";
    hero.layer = host::PlatformerLayers::Player;

    // The picture: the rig's feet sit on the object's origin.
    host::GameObject* model = hero.scene()->CreateGameObject("Model", &hero);
    HeroLook look;
    // A skin entry without a model gives a null skin; the entry itself is read unchecked, so it
    // must exist.
    look.skin = assets.selectedSkin->model ? assets.selectedSkin->model->asset() : nullptr;
    if (assets.selectedWeapon->model) look.weapon = assets.selectedWeapon->model->sprWeapon;
    look.sortingLayer = kHeroSortingLayer;
    BuildHeroRig(*model, look);
    // kHeroFeet.y is in art pixels, hence the division into world units.
    model->transform.localPosition = {0, kHeroFeet.y / host::kReferencePixelsPerUnit, 0};

    hero.AddComponent<host::Rigidbody2D>();
    auto* box = hero.AddComponent<host::BoxCollider2D>();
    box->size = kHeroBodySize;
    // The offset places the box's centre: half of 1.5 is 0.75, so the box spans 0 to 1.5 above the
    // feet.
    box->offset = {0, kHeroBodySize.y / 2};
    hero.AddComponent<host::CharacterController>();
    auto* character = hero.AddComponent<host::Character>();
    character->CharacterType = host::Character::CharacterTypes::Player;
    hero.AddComponent<host::CharacterHorizontalMovement>();
    hero.AddComponent<host::CharacterAutoMovement>();
    auto* jump = hero.AddComponent<host::CharacterJump>();
    auto* stomp = hero.AddComponent<host::CharacterStomp>();
    (void)stomp;
    auto* health = hero.AddComponent<host::Health>();
    health->MaximumHealth = 1;
    health->InitialHealth = 1;
    // A hit and a death buzz in the player's hands (when vibration is switched on).
    auto* buzz = hero.AddComponent<Vibratable>();
    host::Ref<Vibratable> buzzRef(buzz);
    // One callback serves both events. It tests its reference on each call, so it does nothing
    // once the component is gone.
    for (host::Responses<>* moment : {&health->OnHit, &health->OnDeath})
        moment->Add([buzzRef] {
            if (buzzRef) buzzRef->Vibrate();
        });
    // Back from a lost heart (not at the level's first spawn) he blinks, protected.
    host::Ref<host::Health> healthRef(health);
    // The two callbacks below must see one flag that outlives this function, hence shared
    // ownership rather than a local.
    auto lostHeart = std::make_shared<bool>(false);
    health->OnDeath.Add([lostHeart] { *lostHeart = true; });
    health->OnRevive.Add([healthRef, lostHeart] {
        // The first spawn finds the flag false and leaves. After a death it is true, gets cleared,
        // and the hero is protected for 1.5 seconds; another revival needs another death to do the
        // same.
        if (!*lostHeart || !healthRef) return;
        *lostHeart = false;
        healthRef->MakeInvulnerable(kHeroRespawnGraceSeconds, kHeroRespawnGraceSeconds);
    });

    // The blade: a short swing in front of the hero that hurts enemies.
    host::GameObject* weaponObject = hero.scene()->CreateGameObject("Weapon", &hero);
    auto* blade = weaponObject->AddComponent<host::MeleeWeapon>();
    blade->AreaSize = kHeroBladeSize;
    // Facing right, the area runs from 0.73 - 0.525 = 0.205 to 1.255 across, and from 0 to 1.76
    // up.
    blade->AreaOffset = kHeroBladeOffset;
    blade->BufferTime = kAttackBufferSeconds;
    blade->KnockbackForce = kHeroBladeKnockback;
    blade->KnockbackControlDelay = kHeroBladeKnockbackSeconds;
    blade->HitStopDuration = kHeroHitStopSeconds;
    auto* handle = hero.AddComponent<host::CharacterHandleWeapon>();
    handle->InitialWeapon = blade;

    // Sounds of the hero's own actions.
    auto* sounds = hero.AddComponent<host::FeedbackPlayer>();
    sounds->AddSound(host::AudioClip::Load("jump"));
    jump->jumped.Add([sounds] { sounds->PlayFeedbacks(); });

    // The coin magnet, off until a video grants it.
    host::GameObject* magnetObject = hero.scene()->CreateGameObject("Magnet", &hero);
    magnetObject->layer = host::PlatformerLayers::Triggers;
    auto* circle = magnetObject->AddComponent<host::CircleCollider2D>();
    circle->isTrigger = true;
    circle->radius = kMagnetRadius;
    // Centred on the body at 0.75, the circle reaches from 3.75 below the feet to 5.25 above them.
    circle->offset = {0, kHeroBodySize.y / 2};
    auto* magnet = magnetObject->AddComponent<host::Magnet>();
    magnet->Collider = circle;
    auto* usingMagnet = hero.AddComponent<UsingMagnet>();
    usingMagnet->magnetic = magnet;
    usingMagnet->circleCollider = circle;

    // The wardrobe's (or a trial's) skin and weapon.
    auto* skin = hero.AddComponent<Vonk_CharacterSkin>();
    // Looked up on the model, so BuildHeroRig must have run first.
    skin->spriteLibrary = model->GetComponent<host::SpriteLibrary>();
    skin->realTimeSelectSkin = assets.selectedSkin;
    skin->realTimeTrySkin = assets.trySkin;
    auto* weapon = hero.AddComponent<Vonk_CharacterWeapon>();
    weapon->weapon = assets.selectedWeapon;
    weapon->weaponTry = assets.tryWeapon;
    // These paths must match the rig's child names; a renamed child leaves the field null with no
    // message here.
    weapon->sprweapon = RendererAt(*model, {"body", "torso", "arm_front", "weapon"});
    weapon->fx = RendererAt(*model, {"body", "slash", "fx"});
    weapon->fx_end = RendererAt(*model, {"body", "slash", "fx_end"});
    weapon->fx_smash = RendererAt(*model, {"body", "slash", "fx_smash"});
    weapon->fx_smash_end = RendererAt(*model, {"body", "slash", "fx_smash_end"});
}

}  // namespace

// The builder owns a share of the assets, so they live as long as it does.
host::Prefab HeroPlayerPrefab(std::shared_ptr<GameAssets> assets) {
    return host::Prefab(
        "Hero", [assets = std::move(assets)](host::GameObject& root) { BuildHero(root, *assets); });
}
