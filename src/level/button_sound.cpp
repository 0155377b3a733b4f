#include "level/button_sound.h"

#include "level/sound_manager.h"

void ButtonSound::PlaySound() {
    SoundManager* manager = SoundManager::Instance();
    if (!manager || !soundfx) return;
    // One click per press; a looping click has no use in the menus, so loop plays as music would.
    if (loop) {
        manager->PlayBackgroundMusic(soundfx);
    } else {
        manager->PlaySound(soundfx);
    }
}
