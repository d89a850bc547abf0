#pragma once

#include "core/GameTypes.h"

#include <string>

namespace orbeat {

// The JSON form of the two stored records: one object keyed by the field names in field order, indented,
// enumerations as integers, every float written as the shortest number that reads back to the same float.
//
// Reading accepts any JSON layout and ignores unknown members; an absent member keeps the value of an empty
// record (zero, false, no entries). Everything else that is not exactly the record is a RecordFormatError:
// text that is not JSON (or not UTF-8), a document that is not an object, a member given twice in one
// object, a value of the wrong JSON type (a string or object where a number belongs, null), an integer
// that is fractional or outside 32 bits, a number outside the float range, an array entry that is not
// an object.
class RecordJson {
public:
    static std::string Write(const SettingData& settings);
    static std::string Write(const GameData& gameData);

    // Starts from a record whose every field is zero (0, 0.0, false), whatever SettingData's defaults are.
    static SettingData ReadSettingData(const std::string& text);
    // Starts from a fresh GameData: no flags, empty arrays.
    static GameData ReadGameData(const std::string& text);
};

} // namespace orbeat
