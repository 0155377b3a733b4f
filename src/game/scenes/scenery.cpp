/*
 * Builds the objects that scenes share, such as camera, backdrop, ground, props, hero, canvas and
 * top bar, and adds them straight to the scene it is given. World pieces go through one sprite
 * helper, which fixes their drawing layer and order, while interface pieces go through small
 * anchoring helpers. Backdrops start from a table of art per theme and hand their movement to
 * Parallax, so nothing here runs per frame. The hero and the top bar read the shared game assets,
 * whose selected skin, weapon and player record must be set beforehand.
 */
#include "game/scenes/scenery.h"

#include "common/ui/safe_area.h"
#include "game/art/hero_rig.h"
#include "game/art/world_animations.h"
#include "game/game_assets.h"
#include "game/scenes/idle_pace.h"
#include "game/scenes/parallax.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/tween.h"
#include "host/render/camera.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace Scenery {
namespace {

// Spaced so that the backdrop draws behind the ground and the hero in front of it; the order
// within a layer only settles ties, such as grass over soil.
constexpr int kBackdropLayer = -10;
constexpr int kGroundLayer = 0;
constexpr int kHeroLayer = 5;

// The position is local to the parent; with a null parent the object stands at the scene's root
// and the position is in world units.
host::GameObject* AddSprite(host::Scene& scene, host::GameObject* parent, const std::string& name,
                            const std::string& art, host::Vector3 position, int layer, int order) {
    host::GameObject* go = scene.CreateGameObject(name, parent);
    go->transform.localPosition = position;
    auto* sr = go->AddComponent<host::SpriteRenderer>();
    sr->sprite = WorldSprite(art);
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return go;
}

host::RectTransform* Rect(host::GameObject* go, host::Vector2 anchorMin, host::Vector2 anchorMax,
                          host::Vector2 pivot, host::Vector2 position, host::Vector2 size) {
    auto* r = go->AddComponent<host::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// Anchor and pivot both sit at the middle of the left edge, so x is the gap between the parent's
// left edge and the icon's.
host::Image* Icon(host::GameObject& parent, const std::string& name, const std::string& path,
                  float x) {
    host::GameObject* go = parent.scene()->CreateGameObject(name, &parent);
    Rect(go, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {72, 72});
    auto* image = go->AddComponent<host::Image>();
    image->sprite = host::Resources::Load<host::Sprite>(path);
    image->raycastTarget = false;
    return image;
}

host::Text* Label(host::GameObject& parent, const std::string& name, const std::string& text,
                  float x, float width) {
    host::GameObject* go = parent.scene()->CreateGameObject(name, &parent);
    Rect(go, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, 72});
    auto* label = go->AddComponent<host::Text>();
    label->text = text;
    label->fontSize = 48;
    label->alignment = host::TextAlignment::Left;
    return label;
}

/// A rounded dark panel holding one icon and one number.
host::Text* Counter(host::GameObject& bar, const std::string& name, const std::string& icon,
                    const std::string& value, float x) {
    // Across the 300 units, the icon takes 16 to 88 and the text 104 to 284, which leaves a margin
    // of 16 at both ends.
    host::GameObject* panel = bar.scene()->CreateGameObject(name, &bar);
    Rect(panel, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {300, 96});
    auto* bg = panel->AddComponent<host::Image>();
    bg->sprite = host::Resources::Load<host::Sprite>("UI/panels/panel");
    bg->type = host::Image::Type::Sliced;  // a long, low box: the corners stay round
    bg->raycastTarget = false;
    Icon(*panel, "Icon", icon, 16);
    host::Text* label = Label(*panel, "Txt" + name, value, 104, 180);
    label->shrinkToFit = true;  // "Level 10" or a big coin count stays inside the box
    return label;
}

}  // namespace

host::GameObject* AddCamera(host::Scene& scene) {
    host::GameObject* go = scene.CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->AddComponent<host::Camera>();
    return go;
}

namespace {

/// The three pictures of one backdrop and where they sit at the reference zoom.
struct BackdropArt {
    const char* sky;   // fixed, stretched to cover the view
    const char* far;   // drifts slowly
    const char* near;  // drifts faster
    float farHeight, nearHeight;
    float farFollow, nearFollow;
};

// An unknown theme gets the day art instead of failing; "day" itself takes that same path.
BackdropArt ArtOf(const std::string& theme) {
    if (theme == "dusk")
        return {"background/dusk_sky",
                "background/dusk_hills_far",
                "background/dusk_hills_near",
                -3.84f,
                -4.54f,
                0.85f,
                0.65f};
    if (theme == "castle")
        return {"background/castle_wall",
                "background/castle_windows",
                "background/castle_pillars",
                0.4f,
                -0.8f,
                0.8f,
                0.55f};
    return {"background/sky",
            "background/hills_far",
            "background/hills_near",
            -3.84f,
            -4.54f,
            0.85f,
            0.65f};
}

host::GameObject* AddBackdropLayers(host::Scene& scene, host::GameObject* parent,
                                    const BackdropArt& art, bool scrolls) {
    host::GameObject* root = scene.CreateGameObject("Backdrop", parent);
    struct Layer {
        const char* name;
        const char* art;
        float follow;
        float height;
        int order;
    };
    // The art is 30 units wide at the reference zoom; three copies cover any screen up to
    // 32:9, and the sky stretches instead.
    constexpr float kArtWidth = 1920.0f / 64;
    // A follow of 1 pins a layer to the camera, which is what the hills get when the backdrop
    // doesn't scroll. The order runs from back to front.
    for (const Layer& layer :
         {Layer{"Sky", art.sky, 1.0f, 0, 0},
          Layer{"HillsFar", art.far, scrolls ? art.farFollow : 1.0f, art.farHeight, 1},
          Layer{"HillsNear", art.near, scrolls ? art.nearFollow : 1.0f, art.nearHeight, 2}}) {
        host::GameObject* go = scene.CreateGameObject(layer.name, root);
        auto* parallax = go->AddComponent<Parallax>();
        parallax->follow = layer.follow;
        parallax->period = kArtWidth;
        parallax->height = layer.height;
        // Order 0 doubles as the mark of the sky, so renumbering the layers would hand the
        // stretching and the single copy to the wrong one.
        const bool sky = layer.order == 0;
        parallax->cover = sky;
        const int copies = sky ? 1 : 3;
        for (int i = 0; i < copies; ++i) {
            // Copies sit at -30, 0 and 30 around the layer's centre, and Parallax jumps the layer
            // by whole periods to keep the middle one nearest the view. With the camera at x 80,
            // follow 0.65 and the reference zoom, the frame is at 52, the remaining 28 rounds to
            // one period, and the layer lands at 82. Its centre is thus at most 15 units off the
            // camera's, leaving at least 30 units of art on either side, half the width of a 32:9
            // view.
            const float x = copies == 1 ? 0 : (i - 1) * kArtWidth;
            AddSprite(scene, go, layer.art, layer.art, {x, 0, 0}, kBackdropLayer, layer.order);
        }
    }
    return root;
}

}  // namespace

host::GameObject* AddBackdrop(host::Scene& scene) {
    // The menu's camera stands still: every layer stays, the hills a little lower than in a
    // level so they rise behind the menu's ground.
    BackdropArt art = ArtOf("day");
    // Changes only this local copy of the art, so levels with the day theme keep their own
    // heights.
    art.farHeight = -5.14f;
    art.nearHeight = -5.94f;
    return AddBackdropLayers(scene, nullptr, art, false);
}

void AddScrollingBackdrop(host::Scene& scene, host::GameObject* parent, const std::string& theme) {
    AddBackdropLayers(scene, parent, ArtOf(theme), true);
}

// Both end columns are included and each tile is centred half a unit in: fromX -2 and toX 2 give
// five columns, centred from -1.5 to 2.5. With topY -5 and five soil rows, the grass is centred at
// -5.5 and the soil from -6.5 down to -10.5.
void AddGround(host::Scene& scene, int fromX, int toX, int topY, int soilRows) {
    host::GameObject* root = scene.CreateGameObject("Ground");
    for (int x = fromX; x <= toX; ++x) {
        const float cx = x + 0.5f;
        AddSprite(scene, root, "Grass", "tiles/grass_t", {cx, topY - 0.5f, 0}, kGroundLayer, 1);
        for (int y = 1; y <= soilRows; ++y)
            AddSprite(scene, root, "Soil", "tiles/grass_fill", {cx, topY - 0.5f - y, 0},
                      kGroundLayer, 0);
    }
}

// Order 2 puts the prop over the grass (1) and soil (0) of the same layer, yet still behind the
// hero's layer.
void AddProp(host::Scene& scene, const std::string& art, host::Vector3 position) {
    AddSprite(scene, nullptr, art, art, position, kGroundLayer, 2);
}

host::GameObject* AddHero(host::Scene& scene, const GameAssets& assets, host::Vector3 feet,
                          float scale) {
    host::GameObject* hero = scene.CreateGameObject("Hero");
    HeroLook look;
    look.skin = assets.selectedSkin->model->asset();
    look.weapon = assets.selectedWeapon->model->sprWeapon;
    look.sortingLayer = kHeroLayer;
    BuildHeroRig(*hero, look);
    hero->AddComponent<IdlePace>();
    PlaceHero(*hero, feet, scale);
    return hero;
}

// The offset from feet to origin grows with the scale, so the two must be set together: changing
// the scale alone would shift his feet off the ground. Both are assigned outright, so repeated
// calls don't add up.
void PlaceHero(host::GameObject& hero, host::Vector3 feet, float scale) {
    hero.transform.localScale = {scale, scale, 1};
    // The rig's origin is the skin's centre; its feet are below it.
    hero.transform.localPosition = {
        feet.x, feet.y + kHeroFeet.y / host::kReferencePixelsPerUnit * scale, feet.z};
}

host::GameObject* AddCanvas(host::Scene& scene, const std::string& name, int sortingOrder) {
    host::GameObject* go = scene.CreateGameObject(name);
    go->AddComponent<host::Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<host::RectTransform>()->Stretch();
    // Everything on it keeps clear of notches and system bars; backdrops reach past it.
    go->AddComponent<Harlune::Common::UI::SafeArea>();
    return go;
}

// Spans the canvas's width less 32 units at each side, 24 below its top. Counters are 300 wide and
// start 330 apart, leaving gaps of 30. The names matter: the chests popup finds its hearts' target
// by the path "Heart", "Icon". The numbers are written once, here; later changes must be set on
// the labels.
host::GameObject* AddTopBar(host::GameObject& canvas, const GameAssets& assets,
                            const std::string& levelText) {
    host::GameObject* bar = canvas.scene()->CreateGameObject("TopBar", &canvas);
    Rect(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-64, 96});
    // Its own layer, so the hub can draw it above the popups (and below the few that cover it).
    auto* layer = bar->AddComponent<host::Canvas>();
    layer->sortingOrder = kTopBarSortingOrder;
    layer->overrideSorting = true;
    const PlayerData& player = *assets.playerData;
    Counter(*bar, "Coin", "UI/icons/coin", host::WithThousandsSeparators(player.coin), 0);
    Counter(*bar, "Heart", "UI/icons/heart", std::to_string(player.live), 330);
    Counter(*bar, "Level", "UI/icons/level_flag", levelText, 660);
    return bar;
}

// Takes the same table entry as AddBackdrop, so the loading screen and the menu behind it show the
// same sky.
std::shared_ptr<host::Sprite> MenuSky() { return WorldSprite(ArtOf("day").sky); }

}  // namespace Scenery
