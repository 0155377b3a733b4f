/*
 * Switches one effect object off and on, skipping an empty reference.
 */
#include "level/check_point_particle.h"

void CheckPointParticle::Start() {
    if (host::GameObject* p = particle.get()) p->SetActive(false);
}

void CheckPointParticle::CheckPoint() {
    if (host::GameObject* p = particle.get()) p->SetActive(true);
}
