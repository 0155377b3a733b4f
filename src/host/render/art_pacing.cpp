/*
 * Process-wide state without locks: one caller records the cover, the renderer reports unfinished
 * art.
 */
#include "host/render/art_pacing.h"

namespace host {
namespace {

bool g_covered = false;
bool g_waiting = false;
const GameObject* g_cover = nullptr;

}  // namespace

void ArtPacing::SetScreenCovered(bool covered, const GameObject* cover) {
    g_covered = covered;
    // Uncovering drops any pointer passed, so no cover lingers here.
    g_cover = covered ? cover : nullptr;
}
bool ArtPacing::screenCovered() { return g_covered; }
const GameObject* ArtPacing::cover() { return g_cover; }
bool ArtPacing::artWaiting() { return g_waiting; }
void ArtPacing::SetArtWaiting(bool waiting) { g_waiting = waiting; }

}  // namespace host
