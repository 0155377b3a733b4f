/*
 * Switches the magnet and its circle together, off in Start and on in UsingMaget, skipping
 * whichever is unset.
 */
#include "level/using_magnet.h"

#include "host/physics/circle_collider2d.h"
#include "host/platformer/magnet.h"

void UsingMagnet::Start() {
    if (magnetic) magnetic->SetEnabled(false);
    if (circleCollider) circleCollider->SetEnabled(false);
}

void UsingMagnet::UsingMaget() {
    if (magnetic) magnetic->SetEnabled(true);
    if (circleCollider) circleCollider->SetEnabled(true);
}
