#include "game/levels/level_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "common/events/game_event.h"
#include "common/events/game_event_listener.h"
#include "common/events/typed_event_listeners.h"
#include "common/events/typed_events.h"
#include "common/save_load/data_saver.h"
#include "game/art/control_art.h"
#include "game/art/hero_rig.h"
#include "game/art/world_animations.h"
#include "game/game_assets.h"
#include "game/levels/level_config.h"
#include "game/levels/level_dressing.h"
#include "game/scenes/scenery.h"
#include "host/animation/animator.h"
#include "host/audio/audio_clip.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/circle_collider2d.h"
#include "host/physics/edge_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/ai_act.h"
#include "host/platformer/ai_fly.h"
#include "host/platformer/ai_patrol.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/checkpoint.h"
#include "host/platformer/coin.h"
#include "host/platformer/damage_on_touch.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/health.h"
#include "host/platformer/hit_flash.h"
#include "host/platformer/level_bounds.h"
#include "host/platformer/magnetic.h"
#include "host/platformer/melee_weapon.h"
#include "host/platformer/particle_burst.h"
#include "host/platformer/platformer_layers.h"
#include "host/platformer/poolable_object.h"
#include "host/platformer/projectile.h"
#include "host/platformer/projectile_weapon.h"
#include "host/platformer/simple_object_pooler.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"
#include "level/ads_heart.h"
#include "level/ads_magnet.h"
#include "level/ads_try_skin.h"
#include "level/bat_bomber_attack.h"
#include "level/check_point_particle.h"
#include "level/collecting_key.h"
#include "level/defeat_tumble.h"
#include "level/door.h"
#include "level/extra_life.h"
#include "level/jumper_plate.h"
#include "level/lever_switch.h"
#include "level/moving_platform.h"
#include "level/pressure_plate.h"
#include "level/skeleton_attack_choice.h"
#include "level/template_falling.h"
#include "level/ui_hub.h"
#include "level/using_magnet.h"
#include "level/vonk_auto_movement_control_zone.h"
#include "level/vonk_character_skin.h"
#include "level/vonk_control_sign.h"
#include "level/vonk_falling_boulder.h"
#include "level/vonk_finish_level.h"
#include "level/vonk_open_cage.h"
#include "level/vonk_seleketon_attack.h"
#include "level/vonk_zoom_camera.h"

namespace Levels {

/// A pit's floor: the hero's health ends on entry, whatever its invulnerability.
class KillZoneTrigger : public host::Behaviour {
public:
    void OnTriggerEnter2D(host::Collider2D* other) override {
        host::GameObject* object = other->gameObject();
        if (object->tag != "Player") return;
        if (host::Health* health = host::Health::Of(object)) health->Kill();
    }
};

namespace {

namespace Layers = host::PlatformerLayers;
using Events = Harlune::Common::EventsSystem::GameEvent;
using EventListener = Harlune::Common::EventsSystem::GameEventListener;
using SkinEvents = Harlune::Common::EventsSystem::EquipmentEvent;
using SkinEventListener = Harlune::Common::EventsSystem::EquipmentEventListener;

// Sorting orders inside the level's sorting layer (the hero draws on layer 5, above all).
constexpr int kLevelLayer = 0;
constexpr int kPitOrder = -2;
constexpr int kDressingBehindOrder = -1;
constexpr int kSoilOrder = 0;
constexpr int kTileOrder = 1;
constexpr int kPropOrder = 2;
constexpr int kTrapOrder = 3;
constexpr int kPickupOrder = 4;
constexpr int kEnemyOrder = 5;
// Low dressing in front of the hero: a layer above his.
constexpr int kFrontLayer = 6;
// The lever's handle turns about the slot on top of its base (traps/lever_base_*), and its
// picture (traps/lever_handle) has the hinge at its bottom edge.
constexpr float kLeverHingeHeight = 0.47f;
constexpr float kLeverHandleHalfLength = 1.0f;

/// One map being built into its root.
struct Build {
    Build(host::GameObject& mapRoot, const LevelConfig& level, const GameAssets& gameAssets)
        : root(mapRoot), config(level), assets(gameAssets) {}

    host::GameObject& root;
    const LevelConfig& config;
    const GameAssets& assets;
    const LevelTuning& tuning = assets.design.levelTuning;
    /// The level's key channel: the key raises it, the cage listens.
    std::shared_ptr<Events> keyChannel = std::make_shared<Events>();
    std::map<std::string, host::GameObject*> targets;  // Door and MovingPlatform objects by name

    host::GameObject* Child(const std::string& name, host::GameObject* parent, host::Vector2 at,
                            int layer = 0) {
        host::GameObject* go = root.scene()->CreateGameObject(name, parent ? parent : &root);
        go->transform.localPosition = {at.x, at.y, 0};
        go->layer = layer;
        return go;
    }
    host::SpriteRenderer* Sprite(host::GameObject& go, const std::string& art, int order) {
        auto* sr = go.GetComponent<host::SpriteRenderer>();
        if (!sr) sr = go.AddComponent<host::SpriteRenderer>();
        sr->sprite = WorldSprite(art);
        sr->sortingLayer = kLevelLayer;
        sr->sortingOrder = order;
        return sr;
    }
    /// A child showing art, its centre at offset from the parent's origin.
    host::GameObject* Picture(host::GameObject& parent, const std::string& art,
                              host::Vector2 offset, int order) {
        host::GameObject* go = Child("Art", &parent, offset, parent.layer);
        Sprite(*go, art, order);
        return go;
    }
    /// A saver of the shared records on go, with the game's format and store.
    Harlune::Common::SaveLoadSystem::DataSaver* Saver(host::GameObject& go) {
        auto* saver = go.AddComponent<Harlune::Common::SaveLoadSystem::DataSaver>();
        saver->settings = assets.jsonSettings;
        saver->provider = assets.prefsProvider;
        return saver;
    }
    host::BoxCollider2D* Box(host::GameObject& go, host::Vector2 size, host::Vector2 offset,
                             bool trigger) {
        auto* box = go.AddComponent<host::BoxCollider2D>();
        box->size = size;
        box->offset = offset;
        box->isTrigger = trigger;
        return box;
    }
};

std::string ObjectName(const LevelObject& o) {
    return o.name.empty() ? std::string(KindName(o.kind)) + " " + std::to_string(o.id) : o.name;
}

// --- ground ------------------------------------------------------------------------------

std::string TileArtName(const TileGrid& grid, int x, int y) {
    // Planks are one-way platforms; everything else is ground with its edges drawn.
    if (grid.At(x, y) == TileArt::Platform) return "tiles/platform_wood";
    return GroundTileArt(grid, x, y);
}

void BuildTiles(Build& b, const TileGrid& grid, const std::string& name, int layer, bool oneWay) {
    host::GameObject* group = b.Child(name, nullptr, {0, 0}, layer);
    for (const host::Rect& box : MergeTiles(grid)) {
        host::GameObject* solid =
            b.Child("Collider", group, {box.x + box.width / 2, box.y + box.height / 2}, layer);
        if (oneWay) {
            // Only the plank's top stops a falling hero; a thin box keeps the underside open.
            b.Box(*solid, {box.width, 0.3f}, {0, box.height / 2 - 0.15f}, false);
        } else {
            b.Box(*solid, {box.width, box.height}, {0, 0}, false);
        }
    }
    host::GameObject* art = b.Child(name + "Art", nullptr, {0, 0});
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            if (!grid.Filled(x, y)) continue;
            host::GameObject* tile = b.Child("Tile", art, {x + 0.5f, y + 0.5f});
            const std::string look = TileArtName(grid, x, y);
            // Edge tiles draw over the inner ones, so their lips and outlines show whole.
            const bool inner = look.ends_with("_fill");
            b.Sprite(*tile, look, inner ? kSoilOrder : kTileOrder);
        }
}

/// Scenery on the ground, placed from the map: nothing to collide with.
void BuildDressing(Build& b) {
    host::GameObject* group = b.Child("Dressing", nullptr, {0, 0});
    for (const Dressing& piece : PlanDressing(b.config)) {
        host::GameObject* go = b.Child("Piece", group, piece.centre);
        host::SpriteRenderer* sprite =
            b.Sprite(*go, piece.art, piece.front ? kPropOrder : kDressingBehindOrder);
        if (piece.front) sprite->sortingLayer = kFrontLayer;
        // At nightfall what stands behind the play fades into the dusk; the play stays bright.
        else if (b.config.backdrop == Backdrop::Dusk)
            sprite->color = {0.62f, 0.66f, 0.86f, 1};
    }
}

/// Pits read as danger from afar: the hole darkens towards its floor, which bristles with
/// spikes (the kill zone below does the killing). Pieces of one size, shared by every pit.
void BuildPits(Build& b) {
    host::GameObject* group = b.Child("Pits", nullptr, {0, 0});
    constexpr float kFade = 3;  // units of the falloff picture
    for (const PitColumn& pit : FindPits(b.config.ground)) {
        const float x = static_cast<float>(pit.x) + 0.5f;
        const float rim = static_cast<float>(pit.depth);
        b.Sprite(*b.Child("Falloff", group, {x, rim - kFade / 2}), "tiles/pit_falloff", kPitOrder);
        for (int y = 0; y < pit.depth - static_cast<int>(kFade); ++y)
            b.Sprite(*b.Child("Dark", group, {x, y + 0.5f}), "tiles/pit_dark", kPitOrder);
        b.Sprite(*b.Child("Spikes", group, {x, 0.3125f}), "tiles/pit_spikes", kPitOrder + 1);
    }
}

// --- enemies -----------------------------------------------------------------------------

/// A trigger child that hurts the hero on touch; owner is the enemy.
void AddHurtArea(Build& b, host::GameObject& enemy, host::Vector2 size, host::Vector2 offset) {
    host::GameObject* area = b.Child("HurtArea", &enemy, {0, 0}, Layers::Enemies);
    b.Box(*area, size, offset, true);
    auto* damage = area->AddComponent<host::DamageOnTouch>();
    damage->TargetLayerMask = Layers::Bit(Layers::Player);
    damage->SetOwner(&enemy);
}

/// The enemy's picture lights up white for an instant at each blow it takes; arts are the
/// sprites it may show, each with a white copy "<art>_flash".
void AddHitFlash(host::GameObject& sprite, host::GameObject& enemy,
                 std::initializer_list<const char*> arts) {
    auto* flash = sprite.AddComponent<host::HitFlash>();
    for (const char* art : arts)
        flash->Silhouettes.emplace_back(WorldSprite(art), WorldSprite(std::string(art) + "_flash"));
    host::Ref<host::HitFlash> flashRef = flash;
    auto* life = enemy.GetComponent<host::Health>();
    for (host::Responses<>* blow : {&life->OnHit, &life->OnDeath})
        blow->Add([flashRef] {
            if (flashRef) flashRef->Flash();
        });
}

/// The AI body: a character on the Enemies layer with health. The picture is the child
/// "Sprite" (not "Model"): the world animators own its scale, so turning round flips the
/// enemy's own object instead.
host::Character* AddAICharacter(Build& b, host::GameObject& enemy, int health, bool walks,
                                host::Vector2 size) {
    enemy.layer = Layers::Enemies;
    if (walks) {
        enemy.AddComponent<host::Rigidbody2D>();
        b.Box(enemy, size, {0, size.y / 2}, false);
        enemy.AddComponent<host::CharacterController>();
    }
    auto* character = enemy.AddComponent<host::Character>();
    character->CharacterType = host::Character::CharacterTypes::AI;
    auto* life = enemy.AddComponent<host::Health>();
    life->MaximumHealth = health;
    life->InitialHealth = health;
    life->SetHealth(health);
    life->DeactivateOnDeath = true;
    return character;
}

void BuildWalker(Build& b, host::GameObject& go) {
    const WalkerTuning& tuning = b.tuning.walker;
    const host::Vector2 size{0.9f, 0.9f};
    host::Character* character = AddAICharacter(b, go, tuning.health, true, size);
    host::GameObject* sprite = b.Child("Sprite", &go, {0, 0.6f}, go.layer);
    AnimateSprite(
        *sprite, WorldSprite("enemies/walker_a"),
        WalkerAnimatorController(WorldSprite("enemies/walker_a"), WorldSprite("enemies/walker_b")));
    b.Sprite(*sprite, "enemies/walker_a", kEnemyOrder);
    character->SetCharacterAnimator(sprite->GetComponent<host::Animator>());
    go.AddComponent<host::CharacterHorizontalMovement>()->WalkSpeed = tuning.walkSpeed;
    // A short beat around its place, so that a walker meets the hero where it was put.
    go.AddComponent<host::AIPatrol>()->Distance = tuning.patrolDistance;
    AddHurtArea(b, go, {0.8f, 0.7f}, {0, 0.4f});
    AddHitFlash(*sprite, go, {"enemies/walker_a", "enemies/walker_b"});
}

/// A pooled shot: a bomb falls under gravity, an arrow flies straight.
host::Prefab ShotPrefab(const std::string& name, const std::string& art, bool bomb, float speed,
                        float lifeTime) {
    return host::Prefab(name, [name, art, bomb, speed, lifeTime](host::GameObject& shot) {
        shot.layer = Layers::Projectiles;
        auto* sr = shot.AddComponent<host::SpriteRenderer>();
        sr->sprite = WorldSprite(art);
        sr->sortingOrder = kEnemyOrder;
        auto* circle = shot.AddComponent<host::CircleCollider2D>();
        circle->radius = bomb ? 0.3f : 0.2f;
        circle->isTrigger = true;
        auto* damage = shot.AddComponent<host::DamageOnTouch>();
        damage->TargetLayerMask = Layers::Bit(Layers::Player);
        auto* projectile = shot.AddComponent<host::Projectile>();
        projectile->UseGravity = bomb;
        projectile->Direction = bomb ? host::Vector2{0, -1} : host::Vector2{1, 0};
        projectile->Speed = speed;
        projectile->LifeTime = lifeTime;
        shot.AddComponent<host::PoolableObject>();
    });
}

void BuildBat(Build& b, host::GameObject& go, const LevelObject& o) {
    const BatTuning& tuning = b.tuning.bat;
    AddAICharacter(b, go, tuning.health, false, {});
    b.Box(go, {1.0f, 0.7f}, {0, 0}, true);
    host::GameObject* sprite = b.Child("Sprite", &go, {0, 0}, go.layer);
    AnimateSprite(
        *sprite, WorldSprite("enemies/bat_up"),
        BatAnimatorController(WorldSprite("enemies/bat_up"), WorldSprite("enemies/bat_down")));
    b.Sprite(*sprite, "enemies/bat_up", kEnemyOrder);
    go.GetComponent<host::Character>()->SetCharacterAnimator(
        sprite->GetComponent<host::Animator>());
    auto* fly = go.AddComponent<host::AIFly>();
    fly->Offset = o.travel;
    fly->Speed = tuning.flySpeed;
    AddHurtArea(b, go, {0.9f, 0.6f}, {0, 0});
    AddHitFlash(*sprite, go, {"enemies/bat_up", "enemies/bat_down"});
    // Struck down, it is knocked away and falls, tumbling, before it is gone.
    go.GetComponent<host::Health>()->DelayBeforeDeactivation = kBatDefeatSeconds;
    go.AddComponent<DefeatTumble>()->SolidMask = Layers::kSolidMask;
    auto* pool = go.AddComponent<host::SimpleObjectPooler>();
    pool->GameObjectToPool =
        ShotPrefab("Bomb", "enemies/bomb", true, tuning.bombSpeed, tuning.bombLifeTime);
    pool->PoolSize = tuning.bombs;
    auto* bomber = go.AddComponent<BatBomberAttack>();
    auto* act = go.AddComponent<host::AIAct>();
    act->Interval = tuning.attackInterval;
    act->Range = {tuning.attackReachX, tuning.attackReachY};
    host::Ref<BatBomberAttack> attack = bomber;
    act->act.Add([attack] {
        if (attack) attack->SpawnProjectile();
    });
}

void BuildSkeleton(Build& b, host::GameObject& go) {
    const SkeletonTuning& tuning = b.tuning.skeleton;
    const host::Vector2 size{0.9f, 1.8f};
    host::Character* character = AddAICharacter(b, go, tuning.health, true, size);
    host::GameObject* sprite = b.Child("Sprite", &go, {0, 1.0f}, go.layer);
    AnimateSprite(*sprite, WorldSprite("enemies/skeleton_sword"), SkeletonAnimatorController());
    host::SpriteRenderer* look = b.Sprite(*sprite, "enemies/skeleton_sword", kEnemyOrder);
    character->SetCharacterAnimator(sprite->GetComponent<host::Animator>());
    go.AddComponent<host::CharacterHorizontalMovement>()->WalkSpeed = tuning.walkSpeed;
    go.AddComponent<host::AIPatrol>()->Distance = tuning.patrolDistance;
    AddHurtArea(b, go, {0.8f, 1.6f}, {0, 0.9f});
    AddHitFlash(*sprite, go, {"enemies/skeleton_sword", "enemies/skeleton_bow"});

    // Two weapons on inactive children; the handler switches them on as they are equipped.
    host::GameObject* swordObject = b.Child("Sword", &go, {0, 0}, go.layer);
    swordObject->SetActive(false);
    auto* sword = swordObject->AddComponent<host::MeleeWeapon>();
    sword->TargetLayerMask = Layers::Bit(Layers::Player);
    sword->AreaSize = {1.2f, 1.2f};
    sword->AreaOffset = {0.8f, 0.9f};
    host::GameObject* bowObject = b.Child("Bow", &go, {0, 0}, go.layer);
    bowObject->SetActive(false);
    auto* bowPool = bowObject->AddComponent<host::SimpleObjectPooler>();
    bowPool->GameObjectToPool =
        ShotPrefab("Arrow", "enemies/arrow", false, tuning.arrowSpeed, tuning.arrowLifeTime);
    bowPool->PoolSize = tuning.arrows;
    auto* bow = bowObject->AddComponent<host::ProjectileWeapon>();
    bow->SpawnOffset = {0.6f, 1.1f};
    bow->TimeBetweenUses = tuning.bowCooldown;

    auto* handler = go.AddComponent<host::CharacterHandleWeapon>();
    handler->InitialWeapon = sword;
    auto* switcher = go.AddComponent<Vonk_SeleketonAttack>();
    switcher->characterHandleWeapon = handler;
    switcher->weapon1 = sword;
    switcher->weapon2 = bow;

    auto* choice = go.AddComponent<SkeletonAttackChoice>();
    choice->attack = switcher;
    choice->character = character;
    choice->picture = look;
    choice->swordLook = WorldSprite("enemies/skeleton_sword");
    choice->bowLook = WorldSprite("enemies/skeleton_bow");
    choice->swordDistance = tuning.swordDistance;
    choice->attackTrigger = std::string(WorldParameter::Attack);
    auto* act = go.AddComponent<host::AIAct>();
    act->Interval = tuning.attackInterval;
    act->Range = {tuning.attackReachX, tuning.attackReachY};
    host::Ref<SkeletonAttackChoice> choiceRef = choice;
    act->act.Add([choiceRef] {
        if (choiceRef) choiceRef->Act();
    });
}

// --- pickups, ends, traps ----------------------------------------------------------------

void BuildCoin(Build& b, host::GameObject& go) {
    go.layer = Layers::Pickups;
    auto* circle = go.AddComponent<host::CircleCollider2D>();
    circle->radius = b.tuning.pickups.coinRadius;
    circle->isTrigger = true;
    b.Sprite(go, "pickups/coin", kPickupOrder);
    go.AddComponent<host::Magnetic>();
    auto* sound = go.AddComponent<host::FeedbackPlayer>();
    sound->AddSound(host::AudioClip::Load("coin"));
    go.AddComponent<host::Coin>();
}

void BuildCheckpoint(Build& b, host::GameObject& go, int order) {
    go.layer = Layers::Triggers;
    b.Box(go, {1, 3}, {0, 1.5f}, true);
    auto* checkpoint = go.AddComponent<host::Checkpoint>();
    checkpoint->CheckpointOrder = order;
    host::SpriteRenderer* flag =
        b.Sprite(*b.Picture(go, "props/checkpoint_off", {0, 0.875f}, kPropOrder),
                 "props/checkpoint_off", kPropOrder);
    host::GameObject* glow = b.Child("Glow", &go, {0, 1.2f}, go.layer);
    auto* burst = glow->AddComponent<host::ParticleBurst>();
    burst->sprite = WorldSprite("pickups/coin");
    burst->loop = true;
    burst->playOnEnable = true;
    auto* marker = go.AddComponent<CheckPointParticle>();
    marker->particle = glow;
    host::Ref<CheckPointParticle> markerRef = marker;
    host::Ref<host::SpriteRenderer> flagRef = flag;
    checkpoint->reached.Add([markerRef, flagRef](host::Checkpoint*) {
        if (markerRef) markerRef->CheckPoint();
        if (flagRef) flagRef->sprite = WorldSprite("props/checkpoint_on");
    });
}

void BuildEnd(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Triggers;
    b.Box(go, {o.area.width, o.area.height}, {0, o.area.height / 2}, true);
    if (o.kind == ObjectKind::FinishGate) {
        host::GameObject* art = b.Child("Gate", &go, {0, 2}, go.layer);
        AnimateSprite(
            *art, WorldSprite("gate/gate_closed"),
            GateAnimatorController(WorldSprite("gate/gate_closed"), WorldSprite("gate/gate_open")));
        b.Sprite(*art, "gate/gate_closed", kPropOrder);
        auto* finish = go.AddComponent<Vonk_FinishLevel>();
        finish->playerData = b.assets.playerData;
        finish->dataSaver = b.Saver(go);
        finish->animator = art->GetComponent<host::Animator>();
        finish->openOnPlayerEnter = true;
        return;
    }
    host::GameObject* art = b.Child("Cage", &go, {0, 1.375f}, go.layer);
    AnimateSprite(
        *art, WorldSprite("cage/cage_closed"),
        CageAnimatorController(WorldSprite("cage/cage_closed"), WorldSprite("cage/cage_open")));
    b.Sprite(*art, "cage/cage_closed", kPropOrder + 1);
    // The prisoner behind the bars wears the skin this level frees; he stands on the cage's
    // floor (its top 16 px above the ground in the cage art).
    constexpr float kCageFloorTop = 16.0f / host::kReferencePixelsPerUnit;
    host::GameObject* prisoner =
        b.Child("Prisoner", &go,
                {0, kCageFloorTop + kHeroFeet.y / host::kReferencePixelsPerUnit * 0.8f}, go.layer);
    prisoner->transform.localScale = {0.8f, 0.8f, 1};
    HeroLook look;
    look.sortingLayer = kLevelLayer;
    look.sortingOrder = kPropOrder - 1 - 10;
    BuildHeroRig(*prisoner, look);
    auto* cage = go.AddComponent<Vonk_OpenCage>();
    cage->playerData = b.assets.playerData;
    cage->dataSaver = b.Saver(go);
    cage->costumes = b.assets.realTimeCostumeData;
    cage->animator = art->GetComponent<host::Animator>();
    cage->prisonerSkin = prisoner->GetComponent<host::SpriteLibrary>();
    cage->openOnPlayerEnter = true;
    cage->requiresKey = true;
    // The key's channel opens it (once the hero stands there).
    auto* listener = go.AddComponent<EventListener>(b.keyChannel);
    host::Ref<Vonk_OpenCage> cageRef = cage;
    listener->responseEvent.Add([cageRef] {
        if (cageRef) cageRef->KeyCollected();
    });
}

void BuildPickup(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Pickups;
    if (o.kind == ObjectKind::Heart) {
        auto* circle = go.AddComponent<host::CircleCollider2D>();
        circle->radius = b.tuning.pickups.heartRadius;
        circle->isTrigger = true;
        b.Sprite(go, "pickups/heart", kPickupOrder);
        go.AddComponent<ExtraLife>();
        return;
    }
    b.Sprite(go, "pickups/key", kPickupOrder);
    // The key is the level's way out: a hero jumping over it still takes it.
    b.Box(go, {0.9f, 8}, {0, 3.5f}, true);
    auto* key = go.AddComponent<CollectingKey>();
    key->collectkeyEvent = b.keyChannel;
    auto* item = go.AddComponent<host::PickableItem>();
    host::Ref<CollectingKey> keyRef = key;
    item->picked.Add([keyRef] {
        if (keyRef) keyRef->OnCollecting();
        // The top bar shows the key from now on.
        if (IUIHub* hub = UIHub::Instance()) hub->KeyCollecting();
    });
}

/// The hero's coin magnet, found when the offer pays out (the hero is spawned after the map).
void SwitchOnPlayersMagnet() {
    for (host::Character* c : host::Character::All())
        if (c->CharacterType == host::Character::CharacterTypes::Player)
            if (auto* magnet = c->gameObject()->GetComponent<UsingMagnet>()) magnet->UsingMaget();
}

/// The offered skin for the rest of the level: on the hero (spawned after the map) and as
/// the head icon in the top bar. Nothing is saved, so the next level wears the selected skin.
void WearTrialSkin(const std::shared_ptr<EquipmentModelRealTime>& skin) {
    if (!skin) return;
    for (host::Character* c : host::Character::All())
        if (c->CharacterType == host::Character::CharacterTypes::Player)
            if (auto* look = c->gameObject()->GetComponent<Vonk_CharacterSkin>())
                look->ReplaceSkin(skin);
    if (IUIHub* hub = UIHub::Instance()) hub->SetIconPlayer(skin->iconHeadCharacter());
}

void BuildOffer(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Triggers;
    b.Box(go, {1, 1}, {0, 0}, true);
    switch (o.kind) {
        case ObjectKind::AdsHeart:
            b.Sprite(go, "pickups/heart", kPickupOrder);
            go.AddComponent<AdsHeart>();
            break;
        case ObjectKind::AdsMagnet: {
            b.Sprite(go, "pickups/magnet", kPickupOrder);
            auto channel = std::make_shared<Events>();
            go.AddComponent<AdsMagnet>()->eventMagnet = channel;
            go.AddComponent<EventListener>(channel)->responseEvent.Add(SwitchOnPlayersMagnet);
            break;
        }
        default: {
            auto* icon = b.Sprite(go, "pickups/heart", kPickupOrder);
            icon->sprite = nullptr;  // the offered skin's head icon, set by the offer
            auto* offer = go.AddComponent<AdsTrySkin>();
            offer->costumes = b.assets.realTimeCostumeData;
            offer->icon = icon;
            auto channel = std::make_shared<SkinEvents>();
            offer->skinEvent = channel;
            go.AddComponent<SkinEventListener>(channel)->responseEvent.Add(WearTrialSkin);
            break;
        }
    }
    // Every offer here is paid by a video: the badge tells it from a free pickup. The skin's
    // head is drawn larger than a pickup, so its badge sits further out.
    host::GameObject* badge = b.Child(
        "VideoBadge", &go,
        o.kind == ObjectKind::AdsTrySkin ? host::Vector2{0.75f, 0.7f} : host::Vector2{0.45f, 0.4f});
    badge->transform.localScale = {0.5f, 0.5f, 1};
    auto* mark = badge->AddComponent<host::SpriteRenderer>();
    mark->sprite = host::Resources::Load<host::Sprite>("UI/icons/video_badge");
    mark->sortingLayer = kLevelLayer;
    mark->sortingOrder = kPickupOrder + 1;
}

void BuildSpikes(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Triggers;
    b.Box(go, {o.area.width - 0.1f, 0.4f}, {0, 0.2f}, true);
    for (int i = 0; i < static_cast<int>(std::lround(o.area.width)); ++i)
        b.Picture(go, "traps/spikes", {i + 0.5f - o.area.width / 2, 0.25f}, kTrapOrder);
    auto* damage = go.AddComponent<host::DamageOnTouch>();
    damage->TargetLayerMask = Layers::Bit(Layers::Player);
}

void BuildDoor(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Ground;
    b.Box(go, {o.area.width, o.area.height}, {0, o.area.height / 2}, false);
    b.Picture(go, "props/door", {0, o.area.height / 2}, kPropOrder);
    go.AddComponent<Door>();
    b.targets[o.name] = &go;
}

void BuildMovingPlatform(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::MovingPlatforms;
    const host::Vector2 centre = o.Centre();
    go.transform.localPosition = {centre.x, centre.y, 0};
    auto* body = go.AddComponent<host::Rigidbody2D>();
    body->SetBodyType(host::RigidbodyType2D::Kinematic);
    b.Box(go, {o.area.width, o.area.height}, {0, 0}, false);
    auto* art = b.Picture(go, "props/moving_platform", {0, 0}, kPropOrder);
    art->transform.localScale = {o.area.width / 3, 1, 1};
    auto* platform = go.AddComponent<MovingPlatform>();
    platform->target = centre + o.travel;
    platform->speed = o.speed;
    platform->MoveOnStart = o.moveOnStart;
    b.targets[o.name] = &go;
}

/// Plates open their target for good; levers toggle it at every flip.
void WireSwitch(Build& b, host::GameObject& go, const LevelObject& o) {
    host::GameObject* target = b.targets[o.target];
    auto* trap = go.GetComponent<PressurePlate>()
                     ? static_cast<BaseTrap*>(go.GetComponent<PressurePlate>())
                     : static_cast<BaseTrap*>(go.GetComponent<LeverSwitch>());
    if (!target || !trap) return;
    host::Ref<Door> door = target->GetComponent<Door>();
    host::Ref<MovingPlatform> platform = target->GetComponent<MovingPlatform>();
    if (o.kind == ObjectKind::PressurePlate) {
        trap->enter.Add([door, platform] {
            if (door) door->Open();
            if (platform && !platform->IsMoving()) platform->StartMoving();
        });
        return;
    }
    auto toggle = [door, platform] {
        if (door) door->Toggle();
        if (platform) platform->Toggle();
    };
    trap->switchOn.Add(toggle);
    trap->switchOff.Add(toggle);
}

void BuildPlate(Build& b, host::GameObject& go) {
    // A plate sinks for what touches a "Player"-layer collider: its own area is on that
    // layer, so the hero, a walker or a boulder resting on it all press it.
    go.layer = Layers::Player;
    b.Box(go, {0.9f, 0.5f}, {0, 0.25f}, true);
    host::GameObject* part = b.Picture(go, "traps/pressure_plate_up", {0, 0.25f}, kTrapOrder);
    go.AddComponent<PressurePlate>()->mPressure = part;
}

/// A lever big enough to read around the hero standing at it: a base on the ground, wider
/// than he is, whose lamps are red while the lever is off and green once it is on, and a
/// tall handle swinging on it from left (off) to right (on), its knob beside his head.
void BuildLever(Build& b, host::GameObject& go) {
    go.layer = Layers::Triggers;
    b.Box(go, {1, 2}, {0, 1}, true);
    host::GameObject* hinge = b.Child("Hinge", &go, {0, kLeverHingeHeight});
    hinge->transform.localRotationZ = LeverSwitch::kOnToOffAngle;  // the off side
    b.Picture(*hinge, "traps/lever_handle", {0, kLeverHandleHalfLength}, kPropOrder);
    host::GameObject* base = b.Picture(go, "traps/lever_base_off", {0, 0.28f}, kTrapOrder);
    auto* lever = go.AddComponent<LeverSwitch>();
    lever->_switch = hinge;
    host::Ref<host::SpriteRenderer> lamp = base->GetComponent<host::SpriteRenderer>();
    lever->switchOn.Add([lamp] {
        if (lamp) lamp->sprite = WorldSprite("traps/lever_base_on");
    });
    lever->switchOff.Add([lamp] {
        if (lamp) lamp->sprite = WorldSprite("traps/lever_base_off");
    });
}

void BuildJumpPad(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Triggers;
    // The whole area throws: a pad sunk in a hollow catches a hero walking in.
    const host::Vector2 size{std::max(0.5f, o.area.width - 0.1f), std::max(1.0f, o.area.height)};
    b.Box(go, size, {0, size.y / 2}, true);
    host::Ref<host::SpriteRenderer> art = b.Picture(go, "traps/jump_pad", {0, 0.5f}, kTrapOrder)
                                              ->GetComponent<host::SpriteRenderer>();
    auto* pad = go.AddComponent<JumperPlate>();
    pad->JumpPlatformBoost = o.boost;
    pad->CanBeActivatedFromBelow = o.fromBelow;
    // The pad shows itself pressed at each throw (it has no animator of its own).
    auto* feedback = go.AddComponent<host::FeedbackPlayer>();
    feedback->AddSound(host::AudioClip::Load("jump"));
    feedback->AddCall([art] {
        if (art) art->sprite = WorldSprite("traps/jump_pad_pressed");
    });
    pad->ActivationFeedback = feedback;
}

void BuildCrumbling(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Platforms;
    const float top = o.area.height;
    auto* edge = go.AddComponent<host::EdgeCollider2D>();
    edge->points = {{-o.width / 2.0f, top}, {o.width / 2.0f, top}};
    b.Box(go, {o.width - 0.1f, 0.4f}, {0, top + 0.2f}, true);
    // The crack-marked tiles tremble, fall away with the surface and fade back with it.
    const float restY = top - 0.25f;
    for (int i = 0; i < o.width; ++i)
        b.Picture(go, "traps/crumbling_platform", {i + 0.5f - o.width / 2.0f, restY}, kTrapOrder)
            ->name = "Tile" + std::to_string(i);
    auto* falling = go.AddComponent<TemplateFalling>();
    falling->edgeCollider = edge;
    auto* animator = go.AddComponent<host::Animator>();
    animator->SetController(CrumblingAnimatorController(o.width, restY, falling->fallingDuration));
    falling->animator = animator;
}

/// The height of free space under a point, down to the first solid tile.
float DropBelow(const TileGrid& ground, host::Vector2 at) {
    const int x = static_cast<int>(at.x);
    int y = static_cast<int>(at.y) - 1;
    while (y >= 0 && !ground.Filled(x, y)) --y;
    return at.y - static_cast<float>(y + 1);
}

void BuildBoulder(Build& b, host::GameObject& go, const LevelObject& o) {
    const host::Vector2 centre = o.Centre();
    go.transform.localPosition = {centre.x, centre.y, 0};
    // Solid once fallen: the hero can stand on it; only its underside hurts.
    go.layer = Layers::Platforms;
    auto* body = go.AddComponent<host::Rigidbody2D>();
    body->SetBodyType(host::RigidbodyType2D::Kinematic);
    go.AddComponent<host::CircleCollider2D>()->radius = 0.5f;
    const float drop = DropBelow(b.config.ground, centre);
    b.Box(go, {1.6f, drop}, {0, -drop / 2}, true);
    b.Picture(go, "traps/boulder", {0, 0}, kTrapOrder);
    host::GameObject* hurt = b.Child("HurtArea", &go, {0, 0}, Layers::Enemies);
    b.Box(*hurt, {0.8f, 0.4f}, {0, -0.4f}, true);
    hurt->AddComponent<host::DamageOnTouch>()->TargetLayerMask = Layers::Bit(Layers::Player);
    go.AddComponent<Vonk_FallingBoulder>()->rigid = body;
    // The shadow on the ground where it will land.
    host::GameObject* shadow =
        b.Child("BoulderShadow", nullptr, {centre.x, centre.y - drop + 0.15f});
    b.Sprite(*shadow, "traps/boulder_shadow", kPropOrder);
}

void BuildZone(Build& b, host::GameObject& go, const LevelObject& o) {
    go.layer = Layers::Triggers;
    b.Box(go, {o.area.width, o.area.height}, {0, o.area.height / 2}, true);
    switch (o.kind) {
        case ObjectKind::AutoMoveZone: {
            auto* zone = go.AddComponent<Vonk_AutoMovementControlZone>();
            zone->DirectionMode = static_cast<DirectionModes>(static_cast<int>(o.direction));
            zone->RunMode = static_cast<RunModes>(static_cast<int>(o.run));
            break;
        }
        case ObjectKind::ZoomZone:
            go.AddComponent<Vonk_ZoomCamera>()->zoomValue = o.zoom;
            break;
        default:
            go.AddComponent<KillZoneTrigger>();
            break;
    }
}

/// A board with the control's picture and, on its lower row, the control for the input in
/// use (Vonk_ControlSign lays the caps out).
void BuildSignpost(Build& b, host::GameObject& go, const LevelObject& o) {
    // The boards are 3.75 units tall, standing on their foot.
    b.Picture(go, "signs/board_" + o.art, {0, 1.875f}, kPropOrder - 1);
    auto* sign = go.AddComponent<Vonk_ControlSign>();
    sign->control = SignControlFromName(o.art).value_or(SignControl::Jump);
    sign->spriteFor = SignArt;
    sign->touchIcons = OnScreenControlIcons();
    sign->sortingOrder = kPropOrder - 1;
}

host::GameObject* BuildObject(Build& b, const LevelObject& o, int& checkpoints) {
    host::GameObject* go = b.Child(ObjectName(o), nullptr, o.Foot());
    switch (o.kind) {
        case ObjectKind::PlayerStart:
            go->name = "PlayerStart";
            go->AddComponent<host::Checkpoint>()->CheckpointOrder = 0;
            break;
        case ObjectKind::Checkpoint:
            BuildCheckpoint(b, *go, ++checkpoints);
            break;
        case ObjectKind::Coin:
            go->transform.localPosition = {o.Centre().x, o.Centre().y, 0};
            BuildCoin(b, *go);
            break;
        case ObjectKind::Heart:
        case ObjectKind::Key:
            go->transform.localPosition = {o.Centre().x, o.Centre().y, 0};
            BuildPickup(b, *go, o);
            break;
        case ObjectKind::FinishGate:
        case ObjectKind::Cage:
            BuildEnd(b, *go, o);
            break;
        case ObjectKind::Walker:
            BuildWalker(b, *go);
            break;
        case ObjectKind::Bat:
            go->transform.localPosition = {o.Centre().x, o.Centre().y, 0};
            BuildBat(b, *go, o);
            break;
        case ObjectKind::Skeleton:
            BuildSkeleton(b, *go);
            break;
        case ObjectKind::Spikes:
            BuildSpikes(b, *go, o);
            break;
        case ObjectKind::PressurePlate:
            BuildPlate(b, *go);
            break;
        case ObjectKind::Lever:
            BuildLever(b, *go);
            break;
        case ObjectKind::Door:
            BuildDoor(b, *go, o);
            break;
        case ObjectKind::MovingPlatform:
            BuildMovingPlatform(b, *go, o);
            break;
        case ObjectKind::JumpPad:
            BuildJumpPad(b, *go, o);
            break;
        case ObjectKind::CrumblingPlatform:
            go->transform.localPosition = {o.Foot().x, o.area.y, 0};
            BuildCrumbling(b, *go, o);
            break;
        case ObjectKind::Boulder:
            BuildBoulder(b, *go, o);
            break;
        case ObjectKind::AutoMoveZone:
        case ObjectKind::ZoomZone:
        case ObjectKind::KillZone:
            BuildZone(b, *go, o);
            break;
        case ObjectKind::AdsHeart:
        case ObjectKind::AdsMagnet:
        case ObjectKind::AdsTrySkin:
            go->transform.localPosition = {o.Centre().x, o.Centre().y, 0};
            BuildOffer(b, *go, o);
            break;
        case ObjectKind::Signpost:
            BuildSignpost(b, *go, o);
            break;
    }
    return go;
}

void BuildLevel(host::GameObject& root, const LevelConfig& config, const GameAssets& assets) {
    root.AddComponent<host::LevelBounds>()->bounds = config.bounds;
    Build b{root, config, assets};
    BuildTiles(b, config.ground, "Ground", Layers::Ground, false);
    BuildTiles(b, config.platforms, "OneWayPlatforms", Layers::OneWayPlatforms, true);
    BuildPits(b);
    BuildDressing(b);
    Scenery::AddScrollingBackdrop(*root.scene(), &root, BackdropName(config.backdrop));
    // Unseen walls at the map's two ends: nobody walks off the side of a level.
    const host::Rect& r = config.bounds;
    for (const auto& [name, x] :
         {std::pair{"WallLeft", r.x - 0.5f}, std::pair{"WallRight", r.x + r.width + 0.5f}}) {
        host::GameObject* wall = b.Child(name, nullptr, {x, r.y + r.height / 2}, Layers::Ground);
        b.Box(*wall, {1, r.height + 20}, {0, 0}, false);
    }
    int checkpoints = 0;
    // Targets first, so that switches find them whatever the file order.
    for (const LevelObject& o : config.objects)
        if (o.kind == ObjectKind::Door || o.kind == ObjectKind::MovingPlatform)
            BuildObject(b, o, checkpoints);
    std::vector<std::pair<host::GameObject*, const LevelObject*>> switches;
    for (const LevelObject& o : config.objects) {
        if (o.kind == ObjectKind::Door || o.kind == ObjectKind::MovingPlatform) continue;
        host::GameObject* go = BuildObject(b, o, checkpoints);
        if (o.kind == ObjectKind::PressurePlate || o.kind == ObjectKind::Lever)
            switches.emplace_back(go, &o);
    }
    for (const auto& [go, o] : switches) WireSwitch(b, *go, *o);
}

}  // namespace

host::Prefab BuildLevelPrefab(const LevelConfig& config, const GameAssets& assets) {
    const GameAssets* shared = &assets;
    return host::Prefab(config.file, [config, shared](host::GameObject& root) {
        BuildLevel(root, config, *shared);
    });
}

}  // namespace Levels
