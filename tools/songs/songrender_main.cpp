// orbeat-songrender: turns an arrangement into the game's audio, or makes a sound effect.
//
//   orbeat-songrender song <arrangement.mid> <out.ogg|out.flac> [--loop] [--lead <lead.flac>]
//   orbeat-songrender sfx <Button|Enter|Wrong|Secret|Kick> <out.wav>
//
// The sound font is /usr/share/sounds/sf2/FluidR3_GM.sf2 unless ORBEAT_SOUND_FONT names another.

#include "AudioFile.h"
#include "MidiSong.h"
#include "SongRenderer.h"
#include "SoundEffects.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

constexpr int SampleRate = 44100;

int Usage() {
    std::fprintf(stderr,
                 "usage: orbeat-songrender song <arrangement.mid> <out.ogg|out.flac> [--loop] [--lead <lead.flac>]\n"
                 "       orbeat-songrender sfx <Button|Enter|Wrong|Secret|Kick> <out.wav>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace orbeat::songs;
    if (argc < 4) {
        return Usage();
    }
    const std::string mode = argv[1];
    try {
        if (mode == "sfx" && argc == 4) {
            AudioFile::Write(argv[3], SoundEffects::Make(argv[2], SampleRate), AudioFormat::Wav);
            return 0;
        }
        if (mode != "song") {
            return Usage();
        }
        bool loop = false;
        std::string leadPath;
        for (int i = 4; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--loop") {
                loop = true;
            } else if (option == "--lead" && i + 1 < argc) {
                leadPath = argv[++i];
            } else {
                return Usage();
            }
        }
        const char* font = std::getenv("ORBEAT_SOUND_FONT");
        SongRenderer renderer(font != nullptr ? font : "/usr/share/sounds/sf2/FluidR3_GM.sf2", SampleRate);
        const SongRenderer::Result result = renderer.Render(MidiSong::Load(argv[2]), loop);
        // Ogg Vorbis keeps the songs small; the latency test's clicks stay lossless in FLAC, where no
        // encoder smears their attacks.
        const std::string out = argv[3];
        const bool flac = out.size() > 5 && out.compare(out.size() - 5, 5, ".flac") == 0;
        AudioFile::Write(out, result.mix, flac ? AudioFormat::Flac : AudioFormat::OggVorbis, 0.4);
        if (!leadPath.empty()) {
            AudioFile::Write(leadPath, result.lead, AudioFormat::Flac);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbeat-songrender: %s\n", error.what());
        return 1;
    }
    return 0;
}
