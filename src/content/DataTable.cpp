/*
 * Reads a JSON resource and hands out its members as checked values. Load parses the text into a
 * document that the caller supplies; Entry and Element then step down into nested objects, and
 * each table carries the file's path and the trail that led to it. The typed readers fetch through
 * Member, check kind and range, and report a problem through Fail, which throws. Code after a
 * check can therefore rely on it without an else.
 */
#include "content/DataTable.h"

#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace orbeat {

DataTable DataTable::Load(const std::string& path, Json& document) {
    const std::string text = engine::Resources::LoadText(path);
    // Turns the parser's own exception into a ResourceError, so that callers see one kind of error
    // with the path in it.
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw engine::ResourceError(path, std::string("is not JSON: ") + error.what());
    }
    DataTable table(path, document, "");
    if (!document.is_object()) table.Fail("", "must be a JSON object");
    return table;
}

DataTable::DataTable(std::string path, const Json& value, std::string where)
    : path(std::move(path)), value(value), where(std::move(where)) {}

void DataTable::Fail(const std::string& member, const std::string& problem) const {
    // Joins the trail, the member and the problem. In the table "looks: BrownGirl" a missing
    // "skin" reads "looks: BrownGirl: skin: is missing"; with no trail and no member only the
    // problem is left.
    std::string place = where;
    if (!member.empty()) place += (place.empty() ? "" : ": ") + member;
    throw engine::ResourceError(path, (place.empty() ? "" : place + ": ") + problem);
}

void DataTable::RequireOnly(const std::set<std::string>& known) const {
    // Catches misspelt keys, but does not ask for the known ones to be present: Member does that
    // when they are read.
    for (const auto& [key, member] : value.items()) {
        if (known.count(key) == 0) Fail(key, "is not a member of this entry");
    }
}

const DataTable::Json& DataTable::Member(const std::string& member) const {
    const auto found = value.find(member);
    if (found == value.end()) Fail(member, "is missing");
    return *found;
}

DataTable DataTable::Entry(const std::string& member) const {
    const Json& entry = Member(member);
    // Made before the check, so that the error names the child and not its parent.
    DataTable table(path, entry, where.empty() ? member : where + ": " + member);
    if (!entry.is_object()) table.Fail("", "must be an object");
    return table;
}

std::size_t DataTable::Count(const std::string& member) const {
    const Json& list = Member(member);
    if (!list.is_array() || list.empty()) Fail(member, "must be a list of at least one entry");
    return list.size();
}

DataTable DataTable::Element(const std::string& member, std::size_t index, std::size_t count) const {
    const Json& list = Member(member);
    // The caller states the size it expects, and any other size fails. `index` itself is not
    // checked and must be below `count`.
    if (!list.is_array() || list.size() != count) Fail(member, "must be a list of " + std::to_string(count) + " entries");
    // Gives trails such as "motions[3]", counted from 0.
    const std::string name = member + "[" + std::to_string(index) + "]";
    DataTable table(path, list[index], where.empty() ? name : where + ": " + name);
    if (!list[index].is_object()) table.Fail("", "must be an object");
    return table;
}

float DataTable::Number(const std::string& member, float low, float high) const {
    const Json& number = Member(member);
    // Both bounds are included, and the comparison is made in double, before the value is narrowed
    // to float.
    if (!number.is_number() || !(number.get<double>() >= low && number.get<double>() <= high)) {
        std::ostringstream range;
        range << "must be a number from " << low << " to " << high;
        Fail(member, range.str());
    }
    return static_cast<float>(number.get<double>());
}

int DataTable::Whole(const std::string& member, int low, int high) const {
    const Json& number = Member(member);
    // A number written with a fraction, even 3.0, is not an integer to the parser and is refused.
    // Comparing in 64 bits means that 5000000000 fails the range instead of wrapping when cast to
    // int.
    if (!number.is_number_integer() || number.get<int64_t>() < low || number.get<int64_t>() > high) {
        Fail(member, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<int>(number.get<int64_t>());
}

engine::Vector2 DataTable::Pair(const std::string& member, float low, float high) const {
    const Json& pair = Member(member);
    // The same range holds for both numbers; the kind is tested first because get would throw on
    // anything but a number.
    const auto inRange = [low, high](const Json& n) { return n.is_number() && n.get<double>() >= low && n.get<double>() <= high; };
    if (!pair.is_array() || pair.size() != 2 || !inRange(pair[0]) || !inRange(pair[1])) {
        std::ostringstream range;
        range << "must be a pair [x, y] of numbers from " << low << " to " << high;
        Fail(member, range.str());
    }
    return {static_cast<float>(pair[0].get<double>()), static_cast<float>(pair[1].get<double>())};
}

bool DataTable::Flag(const std::string& member) const {
    const Json& flag = Member(member);
    if (!flag.is_boolean()) Fail(member, "must be true or false");
    return flag.get<bool>();
}

std::string DataTable::Text(const std::string& member) const {
    const Json& text = Member(member);
    if (!text.is_string() || text.get<std::string>().empty()) Fail(member, "must be a text of at least one character");
    return text.get<std::string>();
}

// Takes the value itself so that Colours can check the elements of a list with it; `member` serves
// only the error message.
engine::Color DataTable::Colour(const Json& colour, const std::string& member) const {
    const auto component = [](const Json& c) { return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0; };
    if (!colour.is_array() || colour.size() != 3 || !component(colour[0]) || !component(colour[1]) || !component(colour[2])) {
        Fail(member, "must be a colour [red, green, blue], each from 0 to 1");
    }
    return {static_cast<float>(colour[0].get<double>()), static_cast<float>(colour[1].get<double>()),
            static_cast<float>(colour[2].get<double>())};
}

engine::Color DataTable::Colour(const std::string& member) const { return Colour(Member(member), member); }

engine::Color DataTable::ColourWithAlpha(const std::string& member) const {
    const Json& colour = Member(member);
    const auto component = [](const Json& c) { return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0; };
    // The type and size are tested before the components, and all_of covers the alpha too when
    // there is one.
    if (!colour.is_array() || colour.size() < 3 || colour.size() > 4 || !std::all_of(colour.begin(), colour.end(), component)) {
        Fail(member, "must be a colour [red, green, blue] or [red, green, blue, alpha], each from 0 to 1");
    }
    // Without a fourth number the colour is opaque.
    return {static_cast<float>(colour[0].get<double>()), static_cast<float>(colour[1].get<double>()),
            static_cast<float>(colour[2].get<double>()), colour.size() == 4 ? static_cast<float>(colour[3].get<double>()) : 1.0f};
}

std::vector<engine::Color> DataTable::Colours(const std::string& member, std::size_t count) const {
    const Json& list = Member(member);
    if (!list.is_array() || list.size() != count) Fail(member, "must be a list of " + std::to_string(count) + " colours");
    std::vector<engine::Color> colours;
    // An error in one of the colours names the list as a whole, not the position in it.
    for (const Json& colour : list) colours.push_back(Colour(colour, member));
    return colours;
}

} // namespace orbeat
