/*
 * Plays one click when the sound effects switch is turned on.
 */
#include "settings/SettingSFX.h"

#include "frame/SoundManager.h"

void SettingSFX::OnTurnedOn()
{
    if (auto* sound = SoundManager::Instance()) {
        sound->PlaySfx("SfxClick");
    }
}
