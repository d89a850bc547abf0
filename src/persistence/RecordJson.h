#pragma once

#include "core/GameTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orbeat {

// The JSON form of the two stored records: one object keyed by the field names in field order, indented,
// enumerations as integers, every float written as the shortest number that reads back to the same float.
//
// Reading accepts any JSON layout. A text that is not a record at all is a RecordFormatError: larger than
// maxTextBytes, not JSON (or not UTF-8), nested deeper than maxDepth, not an object, or with a member given
// twice in one object. Within the record, what is not exactly as written is listed in problems, in the
// order found, while everything else is read: a member that is missing (its field keeps the value it
// started with) and a member the record does not know. Reading progress, a member of the wrong kind (a
// string or an object where a number belongs, null, an integer that is fractional or outside 32 bits, a
// number outside the float range, a slot list that is not an array of objects) is a RecordFormatError;
// reading settings, it is a problem too, and its field keeps the fallback's value.
// Settings members added after the first files were written (isHitErrorBar) may be missing without being a
// problem: such a file is simply older.
class RecordJson {
public:
    // Far above any real file (the game's are a few kilobytes; progress with 200,000 slots is about 18 MB).
    static constexpr size_t maxTextBytes = size_t{64} << 20;
    // The records nest three levels (the progress, a slot list, a slot).
    static constexpr int maxDepth = 16;

    static std::string Write(const SettingData& settings);
    static std::string Write(const GameData& gameData);

    // Starts from fallback: a missing or damaged member keeps its value there.
    static SettingData ReadSettingData(const std::string& text, const SettingData& fallback,
                                       std::vector<std::string>& problems);
    // Starts from a fresh GameData: no flags, empty lists.
    static GameData ReadGameData(const std::string& text, std::vector<std::string>& problems);
    // The same for a text that must be exactly the record: the first problem is a RecordFormatError.
    static SettingData ReadSettingData(const std::string& text);
    static GameData ReadGameData(const std::string& text);
};

} // namespace orbeat
