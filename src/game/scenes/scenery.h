#pragma once

#include <memory>
#include <string>

#include "host/engine/math.h"

namespace host {
class GameObject;
class Sprite;
class Scene;
}  // namespace host

struct GameAssets;

/// Pieces both playing scenes are made of, laid out the way a designer would.
namespace Scenery {

/// The main camera, centred on the origin.
host::GameObject* AddCamera(host::Scene& scene);
/// Sky, far hills and near hills behind everything, covering the view at any window shape;
/// the root object "Backdrop" (the menu's stage keeps the hills on its ground).
host::GameObject* AddBackdrop(host::Scene& scene);
/// The sky of the main menu's backdrop (which stretches it over the whole view), for a
/// screen shown before the menu exists.
std::shared_ptr<host::Sprite> MenuSky();
/// A level's backdrop behind a moving camera, under parent: the sky (or back wall) stays,
/// the far and near layers drift slower than the ground and repeat, all of it scaled with
/// the camera's zoom. theme: "day" (hills), "dusk" (hills at nightfall) or "castle" (a hall
/// with windows and pillars).
void AddScrollingBackdrop(host::Scene& scene, host::GameObject* parent, const std::string& theme);
/// A strip of grass over soil whose top is at topY, from fromX to toX (world units), with
/// that many rows of soil under the grass.
void AddGround(host::Scene& scene, int fromX, int toX, int topY, int soilRows = 5);
/// A world sprite ("pickups/coin") centred at position, in front of the ground.
void AddProp(host::Scene& scene, const std::string& art, host::Vector3 position);
/// The hero in the selected skin and weapon, feet at `feet`, idling (in steps once the
/// player leaves the game alone, see IdlePace).
host::GameObject* AddHero(host::Scene& scene, const GameAssets& assets, host::Vector3 feet,
                          float scale);
/// Moves and scales a hero made by AddHero so that his feet are at `feet`.
void PlaceHero(host::GameObject& hero, host::Vector3 feet, float scale);
/// An interface canvas fitted to the screen's safe area, drawn in that order.
host::GameObject* AddCanvas(host::Scene& scene, const std::string& name, int sortingOrder);
/// The drawing order of the top bar's own canvas, above its scene's canvas (0); the reward
/// effects that fly to it draw above that.
inline constexpr int kTopBarSortingOrder = 1;
inline constexpr int kEffectsSortingOrder = 2;
/// The top bar: coins, hearts and the level, as the player record holds them. It has a
/// canvas of its own, drawn above the popups while it overrides the drawing order.
host::GameObject* AddTopBar(host::GameObject& canvas, const GameAssets& assets,
                            const std::string& levelText);

}  // namespace Scenery
