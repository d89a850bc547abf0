/*
 * Turns a JSON table into arranger styles that can be looked up by name, and stops with a
 * runtime_error at the first problem it reports. Load reads the file and hands its text to Parse,
 * which checks for repeated names while parsing and then reads the scales and chords before the
 * styles, because ReadStyle resolves scale and chord names against them. An EntryReader pairs one
 * JSON value with the text that locates it, so the checks share one error form. The finished
 * styles hold copies of their pitch lists and need neither the JSON nor the lookup maps.
 */
#include "ArrangerStyles.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace orbeat::songs {

namespace {

using Json = nlohmann::json;

// Lookup is exact, including case: "Rock" is found, "rock" is refused. A new Groove value can be
// used in a table only once it has a name here.
const std::map<std::string, Groove> Grooves{
    {"Rock", Groove::Rock}, {"Funk", Groove::Funk},   {"Jazz", Groove::Jazz},   {"Edm", Groove::Edm},
    {"Acoustic", Groove::Acoustic}, {"Piano", Groove::Piano}, {"World", Groove::World}, {"Pop", Groove::Pop},
};

// Reads one entry of the table, each error prefixed with where it is.
class EntryReader {
public:
    // Only a reference to the JSON value is kept, so the parsed table must outlive the reader; the
    // location text is owned.
    EntryReader(const Json& object, std::string where) : object(object), where(std::move(where)) {}

    // An empty member means the entry itself is at fault and drops the middle part. With where
    // "t.json: style 'Rock'" and member "leadLow", a missing value reads "t.json: style 'Rock':
    // leadLow: is missing". Since this never returns, callers may use what they checked right
    // after the call.
    [[noreturn]] void Fail(const std::string& member, const std::string& problem) const {
        throw std::runtime_error(where + (member.empty() ? "" : ": " + member) + ": " + problem);
    }

    void RequireObject() const {
        if (!object.is_object()) {
            Fail("", "must be an object");
        }
    }

    // Every member must be one of `known`.
    void RequireOnly(const std::set<std::string>& known) const {
        for (const auto& [key, value] : object.items()) {
            if (known.count(key) == 0) {
                Fail(key, "is not a member of a style");
            }
        }
    }

    const Json& Member(const std::string& name) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            Fail(name, "is missing");
        }
        return *found;
    }

    // A member set to null counts as present, so an optional program given as null is refused by
    // Integer, not taken as left out.
    bool Has(const std::string& name) const { return object.contains(name); }

    int Integer(const Json& value, const std::string& member, int low, int high) const {
        // The type is tested first because get would throw the library's own error, without the
        // location, on a text. A number written 2.0 is a float and is refused too. The comparison
        // is made in 64 bits, before the cast to int could cut a large value down into the range.
        if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
            Fail(member, "must be an integer from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return static_cast<int>(value.get<int64_t>());
    }

    int Integer(const std::string& member, int low, int high) const { return Integer(Member(member), member, low, high); }

    // Order and repeats are kept as written; `least` guards the callers that need a first or
    // second element to exist.
    std::vector<int> Integers(const Json& value, const std::string& member, int low, int high, std::size_t least) const {
        if (!value.is_array() || value.size() < least) {
            Fail(member, "must be a list of at least " + std::to_string(least) + " integers");
        }
        std::vector<int> numbers;
        for (const Json& element : value) {
            numbers.push_back(Integer(element, member, low, high));
        }
        return numbers;
    }

    std::vector<int> Integers(const std::string& member, int low, int high, std::size_t least) const {
        return Integers(Member(member), member, low, high, least);
    }

    std::string Text(const Json& value, const std::string& member) const {
        if (!value.is_string()) {
            Fail(member, "must be a text");
        }
        return value.get<std::string>();
    }

    // The result refers into `table`, so a caller that keeps it longer than the table must copy
    // it.
    template <typename T>
    const T& Named(const std::map<std::string, T>& table, const Json& value, const std::string& member,
                   const std::string& kind) const {
        const std::string name = Text(value, member);
        const auto found = table.find(name);
        if (found == table.end()) {
            Fail(member, "'" + name + "' is not a " + kind);
        }
        return found->second;
    }

private:
    const Json& object;
    std::string where;
};

// A named list of pitch classes: "scales" or "chords".
std::map<std::string, std::vector<int>> PitchClassSets(const Json& table, const std::string& path,
                                                       const std::string& section, std::size_t least) {
    EntryReader reader(table, path);
    reader.RequireObject();
    const Json& sets = reader.Member(section);
    // The section joins the location, so a bad scale is reported as path, "scales", the scale's
    // name and the problem.
    EntryReader setsReader(sets, path + ": " + section);
    setsReader.RequireObject();
    std::map<std::string, std::vector<int>> named;
    for (const auto& [name, value] : sets.items()) {
        named[name] = setsReader.Integers(value, name, 0, 11, least);
    }
    return named;
}

ArrangerStyle ReadStyle(const EntryReader& reader, const std::map<std::string, std::vector<int>>& scales,
                        const std::map<std::string, std::vector<int>>& chords) {
    // This comes before the member check because iterating an array yields its indexes as keys,
    // and the error would then complain of a member "0".
    reader.RequireObject();
    reader.RequireOnly({"groove", "leadPrograms", "leadLow", "leadHigh", "bassProgram", "chordProgram", "padProgram",
                        "brassProgram", "scale", "tonics", "progressions", "drumVolume", "chordVolume"});
    ArrangerStyle style;
    style.groove = reader.Named(Grooves, reader.Member("groove"), "groove", "groove");
    style.leadPrograms = reader.Integers("leadPrograms", 0, 127, 1);
    style.leadLow = reader.Integer("leadLow", 0, 127);
    // leadLow has to be read first, as it is the lower bound here: with leadLow 64, a leadHigh of
    // 63 is refused and 64 gives a range of one key.
    style.leadHigh = reader.Integer("leadHigh", style.leadLow, 127);
    style.bassProgram = reader.Integer("bassProgram", 0, 127);
    style.chordProgram = reader.Integer("chordProgram", 0, 127);
    // -1 lies outside the accepted 0 to 127, so it can only mean that the member was left out;
    // writing -1 in the table is an error.
    style.padProgram = reader.Has("padProgram") ? reader.Integer("padProgram", 0, 127) : -1;
    style.brassProgram = reader.Has("brassProgram") ? reader.Integer("brassProgram", 0, 127) : -1;
    style.scale = reader.Named(scales, reader.Member("scale"), "scale", "scale");
    style.tonics = reader.Integers("tonics", 0, 11, 1);
    const Json& progressions = reader.Member("progressions");
    if (!progressions.is_array() || progressions.empty()) {
        reader.Fail("progressions", "must be a list of at least one progression");
    }
    for (const Json& progression : progressions) {
        if (!progression.is_array() || progression.empty()) {
            reader.Fail("progressions", "each progression must be a list of at least one chord");
        }
        std::vector<Chord> bars;
        for (const Json& chord : progression) {
            if (!chord.is_array() || chord.size() != 2) {
                reader.Fail("progressions", "each chord must be a pair [root, chord name]");
            }
            // The chord's tones are copied in by name: with a chord "maj" listed as [0, 4, 7], the
            // pair [5, "maj"] becomes root 5 with tones 0, 4, 7. The tones stay relative to the
            // root.
            bars.push_back({reader.Integer(chord[0], "progressions", 0, 11),
                            reader.Named(chords, chord[1], "progressions", "chord")});
        }
        style.progressions.push_back(std::move(bars));
    }
    style.drumVolume = reader.Integer("drumVolume", 0, 127);
    style.chordVolume = reader.Integer("chordVolume", 0, 127);
    return style;
}

} // namespace

ArrangerStyles ArrangerStyles::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    std::ostringstream text;
    // An empty file gives an empty text, which Parse refuses as not JSON.
    text << in.rdbuf();
    if (in.bad()) {
        throw std::runtime_error(path + ": cannot be read");
    }
    return Parse(text.str(), path);
}

ArrangerStyles ArrangerStyles::Parse(const std::string& text, const std::string& path) {
    // A name given twice in one object would silently hide the first: it is refused.
    std::vector<std::set<std::string>> openObjects;
    std::string twice;
    // The stack holds one set of keys per object still open, so the same key in two different
    // objects is fine, while {"a": 1, "a": 2} records "a". Only the first repeat is kept for the
    // message. Returning true keeps each parsed value in the result.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end && !openObjects.empty()) {
            openObjects.pop_back();
        } else if (event == Json::parse_event_t::key && !openObjects.empty() &&
                   !openObjects.back().insert(parsed.get<std::string>()).second && twice.empty()) {
            twice = parsed.get<std::string>();
        }
        return true;
    };
    Json table;
    try {
        table = Json::parse(text, noteKeys);
    } catch (const Json::parse_error& error) {
        throw std::runtime_error(path + ": not JSON: " + error.what());
    }
    // This has to be asked of the callback's record, since the parsed table holds a single value
    // per key and no longer shows the repeat.
    if (!twice.empty()) {
        throw std::runtime_error(path + ": '" + twice + "' is given twice in one object");
    }
    EntryReader reader(table, path);
    reader.RequireObject();
    for (const auto& [key, value] : table.items()) {
        if (key != "scales" && key != "chords" && key != "styles") {
            reader.Fail(key, "is not a section of the table (scales, chords, styles)");
        }
    }
    const auto scales = PitchClassSets(table, path, "scales", 1);
    // The bass takes a chord's second tone: a chord has at least two.
    const auto chords = PitchClassSets(table, path, "chords", 2);
    const Json& styles = reader.Member("styles");
    EntryReader stylesReader(styles, path + ": styles");
    stylesReader.RequireObject();
    ArrangerStyles result;
    result.path = path;
    for (const auto& [name, value] : styles.items()) {
        // The temporary reader lives until ReadStyle returns, and the style it yields keeps no
        // reference to it.
        result.styles[name] = ReadStyle(EntryReader(value, path + ": style '" + name + "'"), scales, chords);
    }
    if (result.styles.empty()) {
        stylesReader.Fail("", "holds no style");
    }
    return result;
}

// The reference points into this object's map, so the ArrangerStyles must outlive it; calling Find
// on the temporary returned by Load and keeping the reference would leave it dangling.
const ArrangerStyle& ArrangerStyles::Find(const std::string& name) const {
    const auto found = styles.find(name);
    if (found == styles.end()) {
        throw std::runtime_error(path + ": no style '" + name + "'");
    }
    return found->second;
}

// The names come out in the map's sorted order, not in the order of the file.
std::vector<std::string> ArrangerStyles::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, style] : styles) {
        names.push_back(name);
    }
    return names;
}

} // namespace orbeat::songs
