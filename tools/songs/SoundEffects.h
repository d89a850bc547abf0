#pragma once

#include "AudioFile.h"

#include <string>
#include <vector>

namespace orbeat::songs {

// The game's five sound effects, synthesized: "Button" (a short soft tick), "Enter" (a rising
// two-note chime), "Wrong" (a low falling buzz), "Secret" (a sparkling four-note arpeggio) and
// "Kick" (a punchy bass drum).
class SoundEffects {
public:
    // The effect names in the order of the game's sound-effect list.
    static const std::vector<std::string>& Names();

    // One effect as mono audio, its loudest 400 ms at LoudnessNormaliser::EffectLoudness, or as near as
    // its true peak allows under the limit (read on its one channel: played into both speakers at equal
    // power it sounds as loud as that). Throws
    // std::runtime_error for an unknown name.
    static AudioData Make(const std::string& name, int sampleRate);
};

} // namespace orbeat::songs
