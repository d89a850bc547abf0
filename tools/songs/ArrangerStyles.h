#pragma once

#include <map>
#include <string>
#include <vector>

namespace orbeat::songs {

// How the drums, bass and chords of a style move; the patterns themselves are the arranger's code.
enum class Groove { Rock, Funk, Jazz, Edm, Acoustic, Piano, World, Pop };

struct Chord {
    int root = 0;           // semitones above the song's tonic
    std::vector<int> tones; // semitones above the chord root, at least two
};

// One genre's sound: its General MIDI programs, the lead's range, harmony and mix.
struct ArrangerStyle {
    Groove groove = Groove::Rock;
    std::vector<int> leadPrograms; // one is chosen per song
    int leadLow = 64;              // the lead's lowest and highest key
    int leadHigh = 84;
    int bassProgram = 33;
    int chordProgram = 0;
    int padProgram = -1;   // -1 for none
    int brassProgram = -1; // stabs at phrase starts, -1 for none
    std::vector<int> scale;                      // pitch classes above the tonic
    std::vector<std::vector<Chord>> progressions; // two are chosen per song, A and B
    std::vector<int> tonics;                      // candidate tonic pitch classes
    int drumVolume = 100;
    int chordVolume = 80;
};

// The arranger's styles by name, read from assets/Songs/ArrangerStyles.json: named "scales" and
// "chords" (pitch classes), and "styles", each an object with every member of ArrangerStyle ("groove"
// is a Groove's name, "scale" a scale's name, a progression a list of [root, chord name] pairs;
// "padProgram" and "brassProgram" may be left out for none). Every problem is an error that names the
// file and the entry: a member missing, unknown or of the wrong kind, a number out of its range, a
// scale, chord or groove that does not exist.
class ArrangerStyles {
public:
    // Throws std::runtime_error when the file cannot be read or is not a valid table.
    static ArrangerStyles Load(const std::string& path);
    // The same for the text of a table; `path` names it in errors.
    static ArrangerStyles Parse(const std::string& text, const std::string& path);

    // Throws std::runtime_error naming the file for a style it does not hold.
    const ArrangerStyle& Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::string path;
    std::map<std::string, ArrangerStyle> styles;
};

} // namespace orbeat::songs
