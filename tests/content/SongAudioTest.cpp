// The rendered songs: the lead voice's attacks against the chart, the full mix against the lead, the
// game's own music and the sound effects.

#include "AudioFile.h"
#include "Arrangement.h"
#include "ChartPlan.h"
#include "LoudnessMeter.h"
#include "LoudnessNormaliser.h"
#include "MidiSong.h"
#include "OnsetDetector.h"
#include "SoundEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace orbeat {
namespace {

using songs::AudioData;
using songs::AudioFile;
using songs::LoudnessMeter;
using songs::LoudnessNormaliser;
using songs::MidiSong;
using songs::OnsetDetector;

// Root of the rendered mixes, game music and sound effects read below. The lead stems and the MIDI
// files come from two other folders, each with its own macro.
const std::string Generated = ORBEAT_GENERATED_ASSETS_DIR;

// An onset counts as found when it lies within 10 ms of the note and the sound at least doubles there.
constexpr double FoundWithinSeconds = 0.010;
constexpr double FoundContrast = 2.0;

// Splits the comma-separated list at each comma and nothing else: "A,B" gives two names, a space
// after a comma stays in the name, and an empty list gives no names. Each name goes unchanged into
// file paths and into the test's own name.
std::vector<std::string> SongsForTests() {
    std::vector<std::string> names;
    std::stringstream list(ORBEAT_SONGS_FOR_TESTS);
    std::string name;
    while (std::getline(list, name, ',')) {
        names.push_back(name);
    }
    return names;
}

// Returns note starts in the order the song holds its events, one entry per note, so a chord
// repeats its time. Any negative track selects all tracks, not none.
std::vector<double> NoteOnSeconds(const MidiSong& song, int track = -1) {
    std::vector<double> seconds;
    for (const songs::MidiEvent& e : song.events) {
        if (e.IsNoteOn() && (track < 0 || e.track == track)) {
            seconds.push_back(e.seconds);
        }
    }
    return seconds;
}

// What a player hears of a song, decoded from the file the game loads: the set loudness, no true peak at
// the limit.
void ExpectSongLevel(const std::string& path) {
    // Several tests share this helper, one of them in a loop, so the trace tells which file a
    // failed check belongs to.
    SCOPED_TRACE(path);
    const AudioData song = AudioFile::Read(path);
    const double loudness = LoudnessMeter::Integrated(song);
    const double truePeak = LoudnessMeter::TruePeak(song);
    std::printf("%s: %.2f LUFS, true peak %.2f dBTP\n", path.c_str(), loudness, truePeak);
    // Loudness may miss its target by 0.5 either way, but the peak has no tolerance: a value equal
    // to the limit already fails.
    EXPECT_NEAR(loudness, LoudnessNormaliser::SongLoudness, 0.5);
    EXPECT_LT(truePeak, LoudnessNormaliser::TruePeakLimit);
}

// Both conditions must hold. A rise 4 ms from the note with contrast 1.5 is not found, nor is one
// of contrast 5 that lies 12 ms away. The same predicate serves the tests that want attacks and
// the one that wants none.
bool Found(const OnsetDetector::Onset& onset) {
    return std::fabs(onset.found - onset.expected) <= FoundWithinSeconds && onset.contrast >= FoundContrast;
}

class RenderedSongTest : public testing::TestWithParam<std::string> {};

TEST_P(RenderedSongTest, LeadAttacksLandOnTheChartNotes) {
    const std::string& name = GetParam();
    const MidiSong chart = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Tracks/" + name + "_mid.mid");
    const AudioData lead = AudioFile::Read(std::string(ORBEAT_SONG_STEMS_DIR) + "/" + name + "_lead.flac");
    const std::vector<double> expected = NoteOnSeconds(chart);
    const std::vector<OnsetDetector::Onset> onsets = OnsetDetector::Find(lead.Mono(), lead.sampleRate, expected);
    // The mean below divides by the number of onsets and stands for the whole chart only if each
    // note got one result, so a mismatch ends the test here.
    ASSERT_EQ(onsets.size(), expected.size());
    double sum = 0;
    int missing = 0;
    for (const OnsetDetector::Onset& onset : onsets) {
        if (!Found(onset)) {
            ++missing;
            ADD_FAILURE() << "no attack for the note at " << onset.expected << " s (nearest rise "
                          << (onset.found - onset.expected) * 1000 << " ms off, contrast " << onset.contrast << ")";
        }
        // Missed notes count towards the mean as well, so a rise found far from its note raises
        // the average besides being reported as missing.
        sum += std::fabs(onset.found - onset.expected);
    }
    const double meanMs = sum / static_cast<double>(onsets.size()) * 1000;
    RecordProperty("meanOffsetMs", std::to_string(meanMs));
    std::printf("%s: %zu notes, mean offset %.3f ms, %d missing\n", name.c_str(), onsets.size(), meanMs, missing);
    // With no notes at all the mean is 0 divided by 0, which is not a number; this comparison is
    // then false and the test fails instead of passing on an empty chart.
    EXPECT_LT(meanMs, 5.0);
    EXPECT_EQ(missing, 0);
}

// The mix and the lead stem are separate files, so equal length and a lag of zero at three places
// in the song show that they share one time line. A constant shift would show at each place, a
// drift at the later ones.
TEST_P(RenderedSongTest, MixIsSampleAlignedWithTheLeadAndStartsAtOnce) {
    const std::string& name = GetParam();
    const AudioData mix = AudioFile::Read(Generated + "/Tracks/" + name + "_wav.ogg");
    const AudioData lead = AudioFile::Read(std::string(ORBEAT_SONG_STEMS_DIR) + "/" + name + "_lead.flac");
    const MidiSong song = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/" + name + ".mid");
    EXPECT_EQ(mix.sampleRate, 44100);
    EXPECT_EQ(mix.channels, 2);
    EXPECT_EQ(mix.Frames(), lead.Frames());
    EXPECT_GE(static_cast<double>(mix.Frames()) / mix.sampleRate, song.endSeconds);

    // Compared through their first differences, where attacks stand out over held tones.
    const auto difference = [](std::vector<float> samples) {
        // Runs from the back so that each sample is reduced by its still unchanged predecessor: 1,
        // 3, 6 becomes 1, 2, 3, where a forward pass would give 1, 2, 4. The first sample stays as
        // it is, and an empty vector skips the loop because 0 > 1 is false.
        for (std::size_t i = samples.size(); i-- > 1;) {
            samples[i] -= samples[i - 1];
        }
        return samples;
    };
    const std::vector<float> mixMono = mix.Mono();
    const std::vector<float> mixSlope = difference(mixMono);
    const std::vector<float> leadSlope = difference(lead.Mono());
    const std::vector<double> notes = NoteOnSeconds(song, song.TrackIndex(songs::LeadTrackName));
    // Protects the index size() - 2 below, which would wrap around for fewer than two notes.
    ASSERT_GE(notes.size(), 3u);
    // With 10 notes this picks indices 0, 5 and 8: the first, the middle and the second to last.
    // With three or four notes the last two picks are the same note.
    for (double at : {notes.front(), notes[notes.size() / 2], notes[notes.size() - 2]}) {
        SCOPED_TRACE("around " + std::to_string(at) + " s");
        // Turns seconds into a sample index, rounding down: 1.5 s at 44100 Hz is sample 66150.
        const std::size_t start = static_cast<std::size_t>(at * mix.sampleRate);
        EXPECT_EQ(OnsetDetector::BestLag(leadSlope, mixSlope, start, 44100, 300), 0);
    }
    float opening = 0.0f;
    // At the 44100 Hz expected above, 441 frames are the first 10 ms. The absolute value lets a
    // downward swing count as sound too.
    for (std::size_t i = 0; i < 441; ++i) {
        opening = std::max(opening, std::fabs(mixMono[i]));
    }
    EXPECT_GT(opening, 0.01f) << "the first 10 ms are silent";
}

// The counterpart to the attack test: it probes the same stem halfway between notes, so a detector
// that reports attacks everywhere, or a lead with stray ones, fails here.
TEST_P(RenderedSongTest, FindsNoAttackWhereThereIsNoNote) {
    const std::string& name = GetParam();
    const MidiSong chart = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Tracks/" + name + "_mid.mid");
    const AudioData lead = AudioFile::Read(std::string(ORBEAT_SONG_STEMS_DIR) + "/" + name + "_lead.flac");
    const std::vector<double> notes = NoteOnSeconds(chart);
    std::vector<double> between;
    // Written as i + 1 < size() because size() - 1 would wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        // Only gaps above 120 ms are probed, which puts the midpoint more than 60 ms from both
        // notes, well outside the 10 ms window of Found. Notes at 1.00 and 1.20 s give a probe at
        // 1.10 s; notes 100 ms apart, or struck together, give none.
        if (notes[i + 1] - notes[i] > 0.12) {
            between.push_back((notes[i] + notes[i + 1]) / 2);
        }
    }
    // Without a probe the count below would be zero and the test would pass having checked
    // nothing.
    ASSERT_FALSE(between.empty());
    const std::vector<OnsetDetector::Onset> onsets = OnsetDetector::Find(lead.Mono(), lead.sampleRate, between);
    const auto found = std::count_if(onsets.begin(), onsets.end(), Found);
    EXPECT_EQ(found, 0);
}

TEST_P(RenderedSongTest, PlaysAtTheSongLoudness) {
    ExpectSongLevel(Generated + "/Tracks/" + GetParam() + "_wav.ogg");
}

// Runs each TEST_P above once per song, with the song's name as the suffix of the test name.
// GoogleTest takes only letters, digits and underscores there and needs the names to be unique, so
// the song list must keep to that.
INSTANTIATE_TEST_SUITE_P(OnePerGenre, RenderedSongTest, testing::ValuesIn(SongsForTests()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GameMusicTest, LatencySongClicksOnEveryBeatAt92) {
    const AudioData song = AudioFile::Read(Generated + "/Music/LatencyTest.flac");
    const MidiSong arrangement = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/LatencyTest.mid");
    // One beat at 92 beats a minute: 60 / 92, about 0.652 s.
    const double beat = 0.6 / 0.92;
    // The cast cuts off the fraction, so the small addition keeps an end that rounding left just
    // short of a beat from losing it: 127.9999999 becomes 128, not 127.
    const int beats = static_cast<int>(arrangement.endSeconds / beat + 1e-6);
    ASSERT_GE(beats, 120);
    EXPECT_GE(static_cast<double>(song.Frames()) / song.sampleRate, beats * beat);
    // The lead track carries the click, one note per beat, so a doubled or dropped click changes
    // this count.
    EXPECT_EQ(NoteOnSeconds(arrangement, arrangement.TrackIndex(songs::LeadTrackName)).size(),
              static_cast<std::size_t>(beats));
    std::vector<double> expected;
    for (int k = 0; k < beats; ++k) {
        // Each time is computed from its index, not by adding beats up, so rounding errors don't
        // pile up towards the end.
        expected.push_back(k * beat);
    }
    // The clicks are measured in the full mix: the pad under them must not blur them.
    const std::vector<OnsetDetector::Onset> onsets = OnsetDetector::Find(song.Mono(), song.sampleRate, expected);
    double sum = 0;
    double worst = 0;
    for (const OnsetDetector::Onset& onset : onsets) {
        EXPECT_TRUE(Found(onset)) << "beat at " << onset.expected << " s";
        sum += std::fabs(onset.found - onset.expected);
        worst = std::max(worst, std::fabs(onset.found - onset.expected));
    }
    std::printf("latency song: %d beats, mean offset %.3f ms, worst %.3f ms\n", beats, sum / beats * 1000,
                worst * 1000);
    EXPECT_LT(sum / beats, 0.0015);
    // Much tighter than Found, which allows 10 ms: a click 5 ms late is found but fails here. The
    // mean in the line before may not reach 1.5 ms.
    EXPECT_LT(worst, 0.003);
}

TEST(GameMusicTest, EndingRunsAtLeast360BeatsAt97) {
    const MidiSong arrangement = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/Ending.mid");
    // A single tempo entry makes the index below valid and rules out a tempo change later in the
    // piece.
    ASSERT_EQ(arrangement.tempos.size(), 1u);
    // Microseconds per quarter note: 60,000,000 / 97 is 618556.7, with the fraction dropped.
    EXPECT_EQ(arrangement.tempos[0].second, 618556);
    // A beat is 960 ticks, so the piece must reach tick 345600; the rendered file must last at
    // least 360 × 0.618556, about 222.7 s.
    EXPECT_GE(arrangement.endTick, 360 * 960);
    const AudioData song = AudioFile::Read(Generated + "/Music/Ending.ogg");
    EXPECT_GE(static_cast<double>(song.Frames()) / song.sampleRate, 360 * 0.618556);
}

// The ending's clock counts a quarter note every 618556 microseconds from the song's first sample: the
// drums strike on every beat the show counts (0 to 349), and the rendered song has its attacks there.
TEST(GameMusicTest, EndingBeatsLieWhereTheClockCountsThem) {
    const MidiSong arrangement = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/Ending.mid");
    constexpr int showBeats = 350;
    constexpr double beat = 0.618556;
    std::vector<bool> struck(showBeats, false);
    // Channel 9, counted from zero, is the General MIDI drum channel. Tick 1920 marks beat 2,
    // while tick 1440 lies between beats and is skipped. Beats from 350 on are left out, which
    // also keeps the index inside the vector.
    for (const songs::MidiEvent& e : arrangement.events)
        if (e.IsNoteOn() && e.Channel() == 9 && e.tick % 960 == 0 && e.tick / 960 < showBeats) struck[static_cast<size_t>(e.tick / 960)] = true;
    std::vector<double> expected;
    for (int k = 0; k < showBeats; ++k) {
        EXPECT_TRUE(struck[static_cast<size_t>(k)]) << "no drum on beat " << k;
        expected.push_back(k * beat);
    }
    const AudioData song = AudioFile::Read(Generated + "/Music/Ending.ogg");
    const std::vector<OnsetDetector::Onset> onsets = OnsetDetector::Find(song.Mono(), song.sampleRate, expected);
    int found = 0;
    double sum = 0;
    for (const OnsetDetector::Onset& onset : onsets) {
        // Missed beats are left out of the mean, unlike in the lead test, because a share of them
        // is tolerated here and their offsets would distort the timing.
        if (!Found(onset)) continue;
        ++found;
        sum += std::fabs(onset.found - onset.expected);
    }
    std::printf("ending song: %.2f s, %d of %d beats found, mean offset %.3f ms\n",
                static_cast<double>(song.Frames()) / song.sampleRate, found, showBeats, found ? sum / found * 1000 : 0.0);
    // In whole numbers this is 315 of 350, so up to 35 beats may go undetected in the full mix.
    EXPECT_GE(found, showBeats * 9 / 10);
    // The max avoids a division by zero. If nothing was found this line passes with 0, and the
    // count above reports the failure.
    EXPECT_LT(sum / std::max(found, 1), 0.003);
}

TEST(GameMusicTest, WorldMapMusicIsAWholeNumberOfBarsNear94) {
    const MidiSong arrangement = MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/WorldMap.mid");
    ASSERT_EQ(arrangement.tempos.size(), 1u);
    EXPECT_EQ(arrangement.tempos[0].second, songs::ChartPlan::TempoMicroseconds(94));
    // 3840 ticks are four beats of 960, one bar; a remainder would make the loop jump within a
    // bar.
    EXPECT_EQ(arrangement.endTick % 3840, 0);
    const AudioData song = AudioFile::Read(Generated + "/Music/WorldMap.ogg");
    // The loop is exactly the song: its release tail is folded back onto the start.
    EXPECT_NEAR(static_cast<double>(song.Frames()), arrangement.endSeconds * song.sampleRate, 1.0);
    const std::vector<float> mono = song.Mono();
    // Root mean square of a stretch of samples, a measure of its average level that a single click
    // hardly moves.
    const auto rms = [&](std::size_t from, std::size_t count) {
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            sum += mono[i] * mono[i];
        }
        return std::sqrt(sum / count);
    };
    // The first and last 4410 frames, a tenth of a second at 44100 Hz, must both carry sound, so
    // that no gap is heard where the loop wraps.
    EXPECT_GT(rms(0, 4410), 0.005);
    EXPECT_GT(rms(mono.size() - 4410, 4410), 0.005);
}

TEST(GameMusicTest, PlaysAtTheSongLoudness) {
    // The latency song is not in this list because the test below holds it to different limits.
    for (const char* name : {"Ending.ogg", "WorldMap.ogg"}) {
        ExpectSongLevel(Generated + "/Music/" + name);
    }
}

// The latency test's clicks are not limited: the song is as loud as their peaks allow, and no louder
// than the songs.
TEST(GameMusicTest, LatencySongIsAsLoudAsItsClicksAllow) {
    const AudioData song = AudioFile::Read(Generated + "/Music/LatencyTest.flac");
    const double truePeak = LoudnessMeter::TruePeak(song);
    EXPECT_LT(truePeak, LoudnessNormaliser::TruePeakLimit);
    // Together with the line before, this puts the peak in the half decibel just under the limit.
    // Loudness has only an upper bound, so this song may be quieter than the others.
    EXPECT_GT(truePeak, LoudnessNormaliser::TruePeakLimit - 0.5);
    EXPECT_LT(LoudnessMeter::Integrated(song), LoudnessNormaliser::SongLoudness + 0.5);
}

TEST(SoundEffectTest, FiveShortDistinctEffects) {
    struct Shape {
        std::string name;
        double seconds;
        double crossingsPerSecond; // a rough measure of pitch and noise
    };
    std::vector<Shape> shapes;
    for (const std::string& name : songs::SoundEffects::Names()) {
        SCOPED_TRACE(name);
        const AudioData effect = AudioFile::Read(Generated + "/SFX/" + name + ".wav");
        const std::vector<float> mono = effect.Mono();
        const double seconds = static_cast<double>(mono.size()) / effect.sampleRate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 1.0);
        // All five equally loud over their loudest 400 ms, under the songs, with room at the peaks.
        EXPECT_NEAR(LoudnessMeter::MaxMomentary(effect), LoudnessNormaliser::EffectLoudness, 0.5);
        // Compares two constants, not this effect: it fails if someone moves the targets to within
        // 3 of each other.
        EXPECT_LT(LoudnessNormaliser::EffectLoudness, LoudnessNormaliser::SongLoudness - 3);
        EXPECT_LT(LoudnessMeter::TruePeak(effect), LoudnessNormaliser::TruePeakLimit);
        int crossings = 0;
        for (std::size_t i = 1; i < mono.size(); ++i) {
            // Counts sign changes between neighbours, with zero taken as positive: -0.1, 0, 0.1 is
            // one crossing, and 0.1, 0, 0.1 is none. A plain 440 Hz tone gives about 880 a second.
            crossings += (mono[i - 1] < 0) != (mono[i] < 0) ? 1 : 0;
        }
        shapes.push_back({name, seconds, crossings / seconds});
    }
    ASSERT_EQ(shapes.size(), 5u);
    // Starting b after a compares each pair once, ten pairs for five effects.
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            const bool lengthDiffers = std::fabs(shapes[a].seconds - shapes[b].seconds) > 0.05;
            // The difference is measured against the higher rate. Rates of 1000 and 1300 differ by
            // 300, above 260, and pass; 1000 and 1150 differ by 150, below 230, so those two
            // effects need lengths more than 50 ms apart.
            const bool pitchDiffers = std::fabs(shapes[a].crossingsPerSecond - shapes[b].crossingsPerSecond) >
                                      0.2 * std::max(shapes[a].crossingsPerSecond, shapes[b].crossingsPerSecond);
            EXPECT_TRUE(lengthDiffers || pitchDiffers) << shapes[a].name << " and " << shapes[b].name;
        }
    }
}

} // namespace
} // namespace orbeat
