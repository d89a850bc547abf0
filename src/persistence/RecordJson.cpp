/*
 * Converts settings and game progress to JSON text and back. Write fills an ordered object member
 * by member and dumps it. Reading goes through ParseObject, which checks size, structure and root
 * kind, and then through a MemberReader that copies members into a record and notes missing and
 * unknown ones. Settings are read leniently, so a member of the wrong kind keeps its fallback
 * value; game data and its slots are read strictly and throw RecordFormatError. The overloads
 * without a problems list turn the first noted problem into that error.
 */
#include "persistence/RecordJson.h"

#include "persistence/RecordFormatError.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace orbeat {

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

constexpr int indentWidth = 4;

// The shortest decimal that reads back to value, carried as the double of that decimal so that the
// serializer prints it as such (0.15f is written 0.15, not 0.15000000596046448). JSON has no infinity or NaN;
// the stores never hold one, and one would be written as 0.
double FloatForJson(float value) {
    if (!std::isfinite(value)) return 0.0;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    const auto read = std::from_chars(text, written.ptr, shortest);
    // Reading the digits as a double and then narrowing rounds twice, so the shorter value is used
    // only if it gives the same float again. Otherwise the float is widened exactly, which costs
    // extra digits but no precision.
    if (read.ec == std::errc() && static_cast<float>(shortest) == value) return shortest;
    return static_cast<double>(value);
}

// A value as quoted in a message: its JSON text cut short, or only its kind for an array or an object.
std::string Quote(const Json& value) {
    if (value.is_array()) return "an array of " + std::to_string(value.size()) + " entries";
    if (value.is_object()) return "an object";
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

// Enums are stored as their numbers, so renumbering an enum's values changes what stored files
// mean.
template <class Enum>
int32_t EnumValue(Enum value) {
    return static_cast<int32_t>(value);
}

// The member names must match those ReadSlots asks for; a renamed one would be noted there as
// missing and as unknown.
OrderedJson SlotJson(const StageData& slot) {
    OrderedJson object = OrderedJson::object();
    object["stars"] = slot.stars;
    object["playSecond"] = FloatForJson(slot.playSecond);
    object["clearSecond"] = FloatForJson(slot.clearSecond);
    object["speedRecord"] = slot.speedRecord;
    return object;
}

OrderedJson SlotsJson(const std::vector<StageData>& slots) {
    // Starts as an array rather than a null value, so that an empty list is written as [] and
    // ReadSlots accepts it.
    OrderedJson array = OrderedJson::array();
    for (const StageData& slot : slots) array.push_back(SlotJson(slot));
    return array;
}

// Goes through the text once before it is parsed, without building anything: refuses nesting deeper than
// the records have any use for and members given twice in one object (the parser itself would silently keep
// one of them). Linear in the text's length; nothing that the text controls recurses.
class StructureCheck : public nlohmann::json_sax<Json> {
public:
    std::string problem;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        // Each open object gets its own set of names, so {"a":{"x":1},"b":{"x":2}} passes while
        // {"x":1,"x":2} stops at the second x. Arrays have no names and just count towards the
        // depth.
        openObjects.emplace_back();
        return Deeper();
    }
    bool key(string_t& name) override {
        // A key arrives between start_object and end_object, so the list is not empty here.
        // Returning false ends the parse.
        if (openObjects.back().insert(name).second) return true;
        problem = "member \"" + name.substr(0, 40) + "\" appears twice";
        return false;
    }
    bool end_object() override {
        openObjects.pop_back();
        --depth;
        return true;
    }
    bool start_array(std::size_t) override { return Deeper(); }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        problem = "the text is not JSON";
        return false;
    }

private:
    bool Deeper() {
        // The root counts as level 1, so [[1]] reaches depth 2; end_object and end_array take the
        // level back.
        if (++depth <= RecordJson::maxDepth) return true;
        problem = "the values are nested more than " + std::to_string(RecordJson::maxDepth) + " levels deep";
        return false;
    }

    int depth = 0;
    std::vector<std::unordered_set<std::string>> openObjects;
};

Json ParseObject(const std::string& text) {
    // Comes first, so an oversized text is refused before parsing. The shift turns bytes into
    // units of 1048576.
    if (text.size() > RecordJson::maxTextBytes)
        throw RecordFormatError("the file is larger than " + std::to_string(RecordJson::maxTextBytes >> 20) + " MB");
    StructureCheck check;
    // Has to run before Json::parse, so that the tree is built from text whose depth is already
    // bounded.
    if (!Json::sax_parse(text, &check)) throw RecordFormatError(check.problem.empty() ? "the text is not JSON" : check.problem);
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) throw RecordFormatError("the text is not JSON");
    if (!document.is_object()) throw RecordFormatError("the document is not a JSON object");
    return document;
}

// Reads the members of one object. A member that is missing, or one the record does not know, is noted
// in problems; a member of the wrong kind is an error, unless the reader is lenient, when it is noted too
// and the field keeps the value it had.
class MemberReader {
public:
    // Keeps references to object and problems, so both must outlive the reader. The text in where
    // is appended straight after a quoted member name and so starts with a space, or is empty for
    // the root.
    MemberReader(const Json& object, std::string where, std::vector<std::string>& problems, bool isLenient)
        : object(object), where(std::move(where)), problems(problems), isLenient(isLenient) {}

    void Int(const char* name, int32_t& target) {
        if (const Json* value = Take(name)) Assign(name, ParseInt(*value), target, "a 32-bit integer", *value);
    }
    template <class E>
    void Enum(const char* name, E& target) {
        // Starts from the present value, so a missing or refused member leaves target as it was.
        // The number is not compared with the enum's named values.
        int32_t number = static_cast<int32_t>(target);
        Int(name, number);
        target = static_cast<E>(number);
    }
    void Float(const char* name, float& target) {
        if (const Json* value = Take(name)) Assign(name, ParseFloat(*value), target, "a float", *value);
    }
    void Bool(const char* name, bool& target) {
        if (const Json* value = Take(name))
            Assign(name, value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt, target,
                   "true or false", *value);
    }
    // A member that files written before it existed lack: missing, it keeps its value and is not noted.
    void OptionalBool(const char* name, bool& target) {
        if (object.contains(name)) Bool(name, target);
        else known.insert(name);
    }
    // The member as it stands, or nullptr when it is missing (noted).
    const Json* Take(const char* name) {
        // Marked before the lookup and whatever its kind, so that NoteUnknownMembers does not list
        // a member that was asked for.
        known.insert(name);
        const auto found = object.find(name);
        if (found != object.end()) return &*found;
        problems.push_back("member \"" + std::string(name) + "\"" + where + " is missing");
        return nullptr;
    }
    // Notes every member that was not read.
    void NoteUnknownMembers() {
        // Has to be called after the reads: a member not asked for by then counts as unknown.
        for (const auto& [name, value] : object.items())
            if (!known.count(name)) problems.push_back("member \"" + name.substr(0, 40) + "\"" + where + " is not part of the record");
    }
    void Fail(const std::string& problem) {
        // A strict reader leaves by the exception; a lenient one returns, and reading goes on with
        // the next member.
        if (!isLenient) throw RecordFormatError(problem);
        problems.push_back(problem);
    }

private:
    template <class T>
    void Assign(const char* name, std::optional<T> parsed, T& target, const char* kind, const Json& value) {
        if (parsed) {
            target = *parsed;
            return;
        }
        Fail("member \"" + std::string(name) + "\"" + where + " is not " + kind + ": " + Quote(value));
    }
    static std::optional<int32_t> ParseInt(const Json& value) {
        constexpr int64_t low = std::numeric_limits<int32_t>::min();
        constexpr int64_t high = std::numeric_limits<int32_t>::max();
        // Unsigned is tested first because is_number_integer is true for it as well. In the signed
        // branch 18446744073709551615 would turn into -1 and pass the range test.
        if (value.is_number_unsigned()) {
            const uint64_t number = value.get<uint64_t>();
            if (number <= static_cast<uint64_t>(high)) return static_cast<int32_t>(number);
        } else if (value.is_number_integer()) {
            const int64_t number = value.get<int64_t>();
            if (number >= low && number <= high) return static_cast<int32_t>(number);
        } else if (value.is_number_float()) {
            // 1e2 and 5.0 are integers written another way; 2.5 is not.
            const double number = value.get<double>();
            // The range is tested before the cast, as converting an out-of-range double to an
            // integer is undefined: 3e9 is a whole number but is refused.
            if (std::trunc(number) == number && number >= static_cast<double>(low) && number <= static_cast<double>(high))
                return static_cast<int32_t>(number);
        }
        return std::nullopt;
    }
    static std::optional<float> ParseFloat(const Json& value) {
        if (!value.is_number()) return std::nullopt;
        // Numbers up to halfway to the next power of two still round to the largest float.
        constexpr double largest = std::numeric_limits<float>::max();
        constexpr double roundsToInfinity = 3.4028235677973366e38;
        const double number = value.get<double>();
        if (std::fabs(number) <= largest) return static_cast<float>(number);
        // FloatForJson writes the largest float as 3.4028235e38, slightly above its exact value of
        // about 3.4028234664e38; this branch takes it back to the largest float instead of
        // refusing it. 3.5e38 is past the limit and is refused.
        if (std::fabs(number) < roundsToInfinity) return static_cast<float>(std::copysign(largest, number));
        return std::nullopt;
    }

    const Json& object;
    std::string where;
    std::vector<std::string>& problems;
    bool isLenient;
    std::set<std::string> known;
};

void ReadSlots(MemberReader& record, const char* name, std::vector<StageData>& target, std::vector<std::string>& problems) {
    const Json* value = record.Take(name);
    if (!value) return;
    // Thrown directly, so this would hold for a lenient record reader too.
    if (!value->is_array()) throw RecordFormatError(std::string("member \"") + name + "\" is not an array");
    // Replaces the slots target came with instead of adding to them.
    target.clear();
    target.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& entry = (*value)[i];
        if (!entry.is_object())
            throw RecordFormatError(std::string("an entry of \"") + name + "\" is not an object: " + Quote(entry));
        // A strict reader per entry: a slot value of the wrong kind throws, while a missing member
        // is noted and keeps the StageData default. Entries count from 0, as in: member "stars" of
        // stageDatas entry 2 is missing.
        MemberReader slotReader(entry, std::string(" of ") + name + " entry " + std::to_string(i), problems, false);
        StageData slot;
        slotReader.Int("stars", slot.stars);
        slotReader.Float("playSecond", slot.playSecond);
        slotReader.Float("clearSecond", slot.clearSecond);
        slotReader.Int("speedRecord", slot.speedRecord);
        slotReader.NoteUnknownMembers();
        target.push_back(slot);
    }
}

// Throws the first of problems, for the readers that take only an exact record.
void ThrowIfAny(const std::vector<std::string>& problems) {
    if (!problems.empty()) throw RecordFormatError(problems.front());
}

} // namespace

// Members are written in the order set here, since the object is an ordered one. A member added
// here needs its counterpart in ReadSettingData, or it will be noted there as unknown.
std::string RecordJson::Write(const SettingData& settings) {
    OrderedJson object = OrderedJson::object();
    object["playMode"] = EnumValue(settings.playMode);
    object["extraHeartRate"] = EnumValue(settings.extraHeartRate);
    object["monsterFreq"] = EnumValue(settings.monsterFreq);
    object["zoom"] = EnumValue(settings.zoom);
    object["latency"] = FloatForJson(settings.latency);
    object["isMusicPreview"] = settings.isMusicPreview;
    object["isSlowMove"] = settings.isSlowMove;
    object["language"] = EnumValue(settings.language);
    object["resWidth"] = settings.resWidth;
    object["resHeight"] = settings.resHeight;
    object["resRefreshRate"] = settings.resRefreshRate;
    object["isWindowMode"] = settings.isWindowMode;
    object["isVsync"] = settings.isVsync;
    object["fPSLimit"] = settings.fPSLimit;
    object["antiAliasing"] = settings.antiAliasing;
    object["graphicQuality"] = EnumValue(settings.graphicQuality);
    object["dPIFactor"] = EnumValue(settings.dPIFactor);
    object["volumeMusic"] = settings.volumeMusic;
    object["volumeSFX"] = settings.volumeSFX;
    object["character"] = EnumValue(settings.character);
    object["isHitErrorBar"] = settings.isHitErrorBar;
    return object.dump(indentWidth);
}

// The same pairing holds with ReadGameData.
std::string RecordJson::Write(const GameData& gameData) {
    OrderedJson object = OrderedJson::object();
    object["gameProgress"] = EnumValue(gameData.gameProgress);
    object["stageDatas"] = SlotsJson(gameData.stageDatas);
    object["tutorialDatas"] = SlotsJson(gameData.tutorialDatas);
    object["specialDatas"] = SlotsJson(gameData.specialDatas);
    object["isFOS"] = gameData.isFOS;
    object["isFOC"] = gameData.isFOC;
    return object.dump(indentWidth);
}

// Starts from fallback and overwrites the members that can be read. Problems are appended to the
// list, which is not cleared first. Text that ParseObject refuses still throws, so a lenient read
// can fail as a whole.
SettingData RecordJson::ReadSettingData(const std::string& text, const SettingData& fallback,
                                        std::vector<std::string>& problems) {
    const Json object = ParseObject(text);
    SettingData settings = fallback;
    MemberReader reader(object, "", problems, true);
    reader.Enum("playMode", settings.playMode);
    reader.Enum("extraHeartRate", settings.extraHeartRate);
    reader.Enum("monsterFreq", settings.monsterFreq);
    reader.Enum("zoom", settings.zoom);
    reader.Float("latency", settings.latency);
    reader.Bool("isMusicPreview", settings.isMusicPreview);
    reader.Bool("isSlowMove", settings.isSlowMove);
    reader.Enum("language", settings.language);
    reader.Int("resWidth", settings.resWidth);
    reader.Int("resHeight", settings.resHeight);
    reader.Int("resRefreshRate", settings.resRefreshRate);
    reader.Bool("isWindowMode", settings.isWindowMode);
    reader.Bool("isVsync", settings.isVsync);
    reader.Int("fPSLimit", settings.fPSLimit);
    reader.Int("antiAliasing", settings.antiAliasing);
    reader.Enum("graphicQuality", settings.graphicQuality);
    reader.Enum("dPIFactor", settings.dPIFactor);
    reader.Int("volumeMusic", settings.volumeMusic);
    reader.Int("volumeSFX", settings.volumeSFX);
    reader.Enum("character", settings.character);
    // Files without this member are accepted as they are, and the fallback's value stays.
    reader.OptionalBool("isHitErrorBar", settings.isHitErrorBar);
    reader.NoteUnknownMembers();
    return settings;
}

SettingData RecordJson::ReadSettingData(const std::string& text) {
    std::vector<std::string> problems;
    // The defaults given as fallback reach the caller only for a missing isHitErrorBar, as other
    // gaps are noted and then thrown.
    const SettingData settings = ReadSettingData(text, SettingData{}, problems);
    ThrowIfAny(problems);
    return settings;
}

// Wrong kinds throw; missing and unknown members are noted, with the missing ones left at the
// GameData defaults. The caller can therefore get a record and a non-empty problems list together.
GameData RecordJson::ReadGameData(const std::string& text, std::vector<std::string>& problems) {
    const Json object = ParseObject(text);
    GameData gameData;
    MemberReader reader(object, "", problems, false);
    reader.Enum("gameProgress", gameData.gameProgress);
    ReadSlots(reader, "stageDatas", gameData.stageDatas, problems);
    ReadSlots(reader, "tutorialDatas", gameData.tutorialDatas, problems);
    ReadSlots(reader, "specialDatas", gameData.specialDatas, problems);
    reader.Bool("isFOS", gameData.isFOS);
    reader.Bool("isFOC", gameData.isFOC);
    reader.NoteUnknownMembers();
    return gameData;
}

// Takes exact records: a single missing or unknown member, even inside a slot, throws.
GameData RecordJson::ReadGameData(const std::string& text) {
    std::vector<std::string> problems;
    GameData gameData = ReadGameData(text, problems);
    ThrowIfAny(problems);
    return gameData;
}

} // namespace orbeat
