#pragma once

// Registers the audio source for templates, and audio clips as template assets
// ("Audios/BgmSwitch" or just "BgmSwitch"). Called once at start-up.
class AudioComponents {
public:
    static void Register();
};
