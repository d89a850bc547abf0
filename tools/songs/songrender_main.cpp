// orbeat-songrender: turns an arrangement into the game's audio, or makes a sound effect.
//
//   orbeat-songrender song <arrangement.mid> <out.ogg|out.flac> [--loop] [--lead <lead.flac>] [--no-limiter]
//   orbeat-songrender sfx <Button|Enter|Wrong|Secret|Kick> <out.wav>
//   orbeat-songrender measure <audio file>...
//
// Songs come out at LoudnessNormaliser::SongLoudness and effects at EffectLoudness, every true peak
// under TruePeakLimit; the encoded song is decoded again and checked, and a line tells its gain, the
// limiter's deepest cut and what the decoded song measures. With --no-limiter a song gets one gain only,
// as near the loudness as its peaks allow: the latency test's clicks keep their attacks as they are.
// `measure` prints each file's integrated loudness, loudest 400 ms, true peak and sample peak.
//
// The sound font is /usr/share/sounds/sf2/FluidR3_GM.sf2 unless ORBEAT_SOUND_FONT names another.

#include "AudioFile.h"
#include "LoudnessMeter.h"
#include "LoudnessNormaliser.h"
#include "MidiSong.h"
#include "SongRenderer.h"
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int SampleRate = 44100;

int Usage() {
    std::fprintf(stderr,
                 "usage: orbeat-songrender song <arrangement.mid> <out.ogg|out.flac> [--loop] [--lead <lead.flac>]\n"
                 "                                [--no-limiter]\n"
                 "       orbeat-songrender sfx <Button|Enter|Wrong|Secret|Kick> <out.wav>\n"
                 "       orbeat-songrender measure <audio file>...\n");
    return 2;
}

using orbeat::songs::AudioData;
using orbeat::songs::AudioFile;
using orbeat::songs::AudioFormat;
using orbeat::songs::LoudnessMeter;
using orbeat::songs::LoudnessNormaliser;

void Measure(int count, char** paths) {
    std::printf("%-40s %10s %10s %10s %10s\n", "file", "LUFS", "max 400ms", "dBTP", "peak dBFS");
    for (int i = 0; i < count; ++i) {
        const AudioData audio = AudioFile::Read(paths[i]);
        float peak = 0.0f;
        for (float sample : audio.samples) {
            peak = std::max(peak, std::fabs(sample));
        }
        std::printf("%-40s %10.2f %10.2f %10.2f %10.2f\n", paths[i], LoudnessMeter::Integrated(audio),
                    LoudnessMeter::MaxMomentary(audio), LoudnessMeter::TruePeak(audio), LoudnessMeter::Decibels(peak));
    }
}

// Normalises the mix (and the lead beside it), encodes it, and decodes it again to check what a player
// hears: where the encoder lifted a peak too near the limit, the ceiling comes down by the overshoot.
void WriteSong(const std::string& path, AudioFormat format, double quality, const AudioData& mix, AudioData* lead,
               LoudnessNormaliser::Peaks peaks) {
    // 16-bit samples round a peak by far less than this.
    constexpr double LosslessHeadroom = 0.1;
    // What the decoded song keeps under the limit.
    constexpr double Margin = 0.05;
    const double limit = LoudnessNormaliser::TruePeakLimit;
    double ceiling =
        limit - (format == AudioFormat::OggVorbis ? LoudnessNormaliser::EncoderHeadroom : LosslessHeadroom);
    for (int attempt = 0; attempt < 4; ++attempt) {
        AudioData levelled = mix;
        AudioData levelledLead = lead != nullptr ? *lead : AudioData{};
        const LoudnessNormaliser::Report report =
            LoudnessNormaliser::Normalise(levelled, LoudnessNormaliser::Measure::Integrated,
                                          LoudnessNormaliser::SongLoudness, ceiling,
                                          lead != nullptr ? &levelledLead : nullptr, peaks);
        AudioFile::Write(path, levelled, format, quality);
        const AudioData decoded = AudioFile::Read(path);
        const double truePeak = LoudnessMeter::TruePeak(decoded);
        if (truePeak < limit - Margin) {
            std::printf("%s: gain %+.2f dB, limiter %.2f dB: %.2f LUFS, true peak %.2f dBTP\n",
                        std::filesystem::path(path).filename().c_str(), report.gainDb, report.limiterDipDb,
                        LoudnessMeter::Integrated(decoded), truePeak);
            if (lead != nullptr) {
                *lead = std::move(levelledLead);
            }
            return;
        }
        ceiling -= truePeak - (limit - 2 * Margin);
    }
    throw std::runtime_error(path + ": the encoded song keeps a true peak over " + std::to_string(limit) + " dBTP");
}

} // namespace

int main(int argc, char** argv) {
    using namespace orbeat::songs;
    if (argc < 3) {
        return Usage();
    }
    const std::string mode = argv[1];
    try {
        if (mode == "measure") {
            Measure(argc - 2, argv + 2);
            return 0;
        }
        if (argc < 4) {
            return Usage();
        }
        if (mode == "sfx" && argc == 4) {
            AudioFile::Write(argv[3], SoundEffects::Make(argv[2], SampleRate), AudioFormat::Wav);
            return 0;
        }
        if (mode != "song") {
            return Usage();
        }
        bool loop = false;
        LoudnessNormaliser::Peaks peaks = LoudnessNormaliser::Peaks::Limited;
        std::string leadPath;
        for (int i = 4; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--loop") {
                loop = true;
            } else if (option == "--no-limiter") {
                peaks = LoudnessNormaliser::Peaks::Untouched;
            } else if (option == "--lead" && i + 1 < argc) {
                leadPath = argv[++i];
            } else {
                return Usage();
            }
        }
        const char* font = std::getenv("ORBEAT_SOUND_FONT");
        SongRenderer renderer(font != nullptr ? font : "/usr/share/sounds/sf2/FluidR3_GM.sf2", SampleRate);
        // Ogg Vorbis keeps the songs small; the latency test's clicks stay lossless in FLAC, where no
        // encoder smears their attacks.
        const std::string out = argv[3];
        const bool flac = out.size() > 5 && out.compare(out.size() - 5, 5, ".flac") == 0;
        SongRenderer::Result result = renderer.Render(MidiSong::Load(argv[2]), loop);
        WriteSong(out, flac ? AudioFormat::Flac : AudioFormat::OggVorbis, 0.4, result.mix,
                  leadPath.empty() ? nullptr : &result.lead, peaks);
        if (!leadPath.empty()) {
            AudioFile::Write(leadPath, result.lead, AudioFormat::Flac);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbeat-songrender: %s\n", error.what());
        return 1;
    }
    return 0;
}
