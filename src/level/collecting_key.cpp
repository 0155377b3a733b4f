/*
 * Forwards a key pickup to its event channel, if one is set.
 */
#include "level/collecting_key.h"

#include "common/events/game_event.h"

void CollectingKey::OnCollecting() {
    if (collectkeyEvent) collectkeyEvent->RaiseEvent();
}
