#pragma once
// Spoken prompts of the handheld: wave files in the folder "sound" beside
// the program, played without waiting while the sound switch is on. A
// missing file plays nothing.

#include <QString>

namespace vm {

class VoicePlayer {
public:
    virtual ~VoicePlayer() = default;
    // Starts playing a wave file and returns at once.
    virtual void Play(const QString& wavePath) = 0;

    static VoicePlayer& Current();
    // Installs a player (nullptr restores the system's); returns the previous.
    static VoicePlayer* Install(VoicePlayer* player);
};

// Plays "sound/<name>.wav" when GENERAL/SOUND_ON is not 0.
void PlayVoicePrompt(const QString& name);

} // namespace vm
