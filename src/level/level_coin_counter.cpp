/*
 * Rewrites the counter text only when the points total differs from the last one written; showing_
 * forces the first write even at 0.
 */
#include "level/level_coin_counter.h"

#include "host/engine/tween.h"
#include "host/ui/text.h"
#include "level/game_manager.h"

void LevelCoinCounter::Start() { LateUpdate(); }

void LevelCoinCounter::LateUpdate() {
    const GameManager* game = GameManager::Instance();
    if (!game || !text || (showing_ && game->Points == shown_)) return;
    shown_ = game->Points;
    showing_ = true;
    text->text = host::WithThousandsSeparators(shown_);
}
