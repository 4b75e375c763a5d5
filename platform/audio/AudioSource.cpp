/*
 * Starts playback on Awake if playOnAwake is set by then.
 */
#include "platform/audio/AudioSource.h"

void AudioSource::Awake()
{
    if (playOnAwake) {
        Play();
    }
}
