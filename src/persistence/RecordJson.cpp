#include "persistence/RecordJson.h"

#include "persistence/RecordFormatError.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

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
    if (read.ec == std::errc() && static_cast<float>(shortest) == value) return shortest;
    return static_cast<double>(value);
}

// A value as quoted in a message: its JSON text, cut short when long.
std::string Quote(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

template <class Enum>
int32_t EnumValue(Enum value) {
    return static_cast<int32_t>(value);
}

OrderedJson SlotJson(const StageData& slot) {
    OrderedJson object = OrderedJson::object();
    object["stars"] = slot.stars;
    object["playSecond"] = FloatForJson(slot.playSecond);
    object["clearSecond"] = FloatForJson(slot.clearSecond);
    object["speedRecord"] = slot.speedRecord;
    return object;
}

OrderedJson SlotsJson(const std::vector<StageData>& slots) {
    OrderedJson array = OrderedJson::array();
    for (const StageData& slot : slots) array.push_back(SlotJson(slot));
    return array;
}

// Parses text, refusing duplicate members (the parser itself would silently keep one of them).
Json ParseObject(const std::string& text) {
    std::vector<std::set<std::string>> openObjects;
    std::string duplicate;
    const Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            openObjects.emplace_back();
            break;
        case Json::parse_event_t::object_end:
            if (!openObjects.empty()) openObjects.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second &&
                duplicate.empty())
                duplicate = parsed.get<std::string>();
            break;
        default:
            break;
        }
        return true;
    };
    Json document = Json::parse(text, callback, false);
    if (document.is_discarded()) throw RecordFormatError("the text is not JSON");
    if (!duplicate.empty()) throw RecordFormatError("member \"" + duplicate + "\" appears twice");
    if (!document.is_object()) throw RecordFormatError("the document is not a JSON object");
    return document;
}

const Json* Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

void ReadInt(const Json& object, const char* name, int32_t& target) {
    const Json* value = Member(object, name);
    if (!value) return;
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (number <= static_cast<uint64_t>(high)) {
            target = static_cast<int32_t>(number);
            return;
        }
    } else if (value->is_number_integer()) {
        const int64_t number = value->get<int64_t>();
        if (number >= low && number <= high) {
            target = static_cast<int32_t>(number);
            return;
        }
    } else if (value->is_number_float()) {
        // 1e2 and 5.0 are integers written another way; 2.5 is not.
        const double number = value->get<double>();
        if (std::trunc(number) == number && number >= static_cast<double>(low) && number <= static_cast<double>(high)) {
            target = static_cast<int32_t>(number);
            return;
        }
    }
    throw RecordFormatError(std::string("member \"") + name + "\" is not a 32-bit integer: " + Quote(*value));
}

template <class Enum>
void ReadEnum(const Json& object, const char* name, Enum& target) {
    int32_t number = static_cast<int32_t>(target);
    ReadInt(object, name, number);
    target = static_cast<Enum>(number);
}

void ReadFloat(const Json& object, const char* name, float& target) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (value->is_number()) {
        // Numbers up to halfway to the next power of two still round to the largest float.
        constexpr double largest = std::numeric_limits<float>::max();
        constexpr double roundsToInfinity = 3.4028235677973366e38;
        const double number = value->get<double>();
        if (std::fabs(number) <= largest) {
            target = static_cast<float>(number);
            return;
        }
        if (std::fabs(number) < roundsToInfinity) {
            target = static_cast<float>(std::copysign(largest, number));
            return;
        }
    }
    throw RecordFormatError(std::string("member \"") + name + "\" is not a float: " + Quote(*value));
}

void ReadBool(const Json& object, const char* name, bool& target) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_boolean())
        throw RecordFormatError(std::string("member \"") + name + "\" is not true or false: " + Quote(*value));
    target = value->get<bool>();
}

void ReadSlots(const Json& object, const char* name, std::vector<StageData>& target) {
    const Json* value = Member(object, name);
    if (!value) return;
    if (!value->is_array()) throw RecordFormatError(std::string("member \"") + name + "\" is not an array");
    target.clear();
    target.reserve(value->size());
    for (const Json& entry : *value) {
        if (!entry.is_object())
            throw RecordFormatError(std::string("an entry of \"") + name + "\" is not an object: " + Quote(entry));
        StageData slot;
        ReadInt(entry, "stars", slot.stars);
        ReadFloat(entry, "playSecond", slot.playSecond);
        ReadFloat(entry, "clearSecond", slot.clearSecond);
        ReadInt(entry, "speedRecord", slot.speedRecord);
        target.push_back(slot);
    }
}

} // namespace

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
    return object.dump(indentWidth);
}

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

SettingData RecordJson::ReadSettingData(const std::string& text) {
    const Json object = ParseObject(text);
    SettingData settings;
    settings.playMode = PlayMode{0};
    settings.extraHeartRate = ExtraHeartRate{0};
    settings.monsterFreq = MonsterFreq{0};
    settings.zoom = Zoom{0};
    settings.latency = 0.0f;
    settings.isMusicPreview = false;
    settings.isSlowMove = false;
    settings.language = Language{0};
    settings.resWidth = 0;
    settings.resHeight = 0;
    settings.resRefreshRate = 0;
    settings.isWindowMode = false;
    settings.isVsync = false;
    settings.fPSLimit = 0;
    settings.antiAliasing = 0;
    settings.graphicQuality = GraphicQuality{0};
    settings.dPIFactor = DPIFactor{0};
    settings.volumeMusic = 0;
    settings.volumeSFX = 0;
    settings.character = Character{0};

    ReadEnum(object, "playMode", settings.playMode);
    ReadEnum(object, "extraHeartRate", settings.extraHeartRate);
    ReadEnum(object, "monsterFreq", settings.monsterFreq);
    ReadEnum(object, "zoom", settings.zoom);
    ReadFloat(object, "latency", settings.latency);
    ReadBool(object, "isMusicPreview", settings.isMusicPreview);
    ReadBool(object, "isSlowMove", settings.isSlowMove);
    ReadEnum(object, "language", settings.language);
    ReadInt(object, "resWidth", settings.resWidth);
    ReadInt(object, "resHeight", settings.resHeight);
    ReadInt(object, "resRefreshRate", settings.resRefreshRate);
    ReadBool(object, "isWindowMode", settings.isWindowMode);
    ReadBool(object, "isVsync", settings.isVsync);
    ReadInt(object, "fPSLimit", settings.fPSLimit);
    ReadInt(object, "antiAliasing", settings.antiAliasing);
    ReadEnum(object, "graphicQuality", settings.graphicQuality);
    ReadEnum(object, "dPIFactor", settings.dPIFactor);
    ReadInt(object, "volumeMusic", settings.volumeMusic);
    ReadInt(object, "volumeSFX", settings.volumeSFX);
    ReadEnum(object, "character", settings.character);
    return settings;
}

GameData RecordJson::ReadGameData(const std::string& text) {
    const Json object = ParseObject(text);
    GameData gameData;
    ReadEnum(object, "gameProgress", gameData.gameProgress);
    ReadSlots(object, "stageDatas", gameData.stageDatas);
    ReadSlots(object, "tutorialDatas", gameData.tutorialDatas);
    ReadSlots(object, "specialDatas", gameData.specialDatas);
    ReadBool(object, "isFOS", gameData.isFOS);
    ReadBool(object, "isFOC", gameData.isFOC);
    return gameData;
}

} // namespace orbeat
