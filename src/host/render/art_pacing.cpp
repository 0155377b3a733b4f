#include "host/render/art_pacing.h"

namespace host {
namespace {

bool g_covered = false;
bool g_waiting = false;

}  // namespace

void ArtPacing::SetScreenCovered(bool covered) { g_covered = covered; }
bool ArtPacing::screenCovered() { return g_covered; }
bool ArtPacing::artWaiting() { return g_waiting; }
void ArtPacing::SetArtWaiting(bool waiting) { g_waiting = waiting; }

}  // namespace host
