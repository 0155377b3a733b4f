/*
 * Runs the base pickup, then adds lives and containers through the game manager, if there is one.
 */
#include "level/extra_life.h"

#include "level/game_manager.h"

void ExtraLife::Pick(host::GameObject* picker) {
    host::PickableItem::Pick(picker);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->GainLives(NumberOfAddedLives);
    game->AddLives(NumberOfAddedLivesContainers, FillAllContainers);
    // Comes after AddLives so that MaximumLives already counts the new containers.
    if (FillAllContainers) game->GainLives(game->MaximumLives);
}
