#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orbeat {

// One entry of a content table read from a JSON resource ("Content/BackgroundMoods"): its members read
// with their checks, every problem a ResourceError that names the resource path and where in the file
// the entry is ("worlds[2]: fogDensity: must be a number from 0 to 1").
class DataTable {
public:
    using Json = nlohmann::json;

    // The whole file at path, which must be a JSON object.
    static DataTable Load(const std::string& path, Json& document);

    DataTable(std::string path, const Json& value, std::string where);

    [[noreturn]] void Fail(const std::string& member, const std::string& problem) const;

    // Every member must be one of `known`.
    void RequireOnly(const std::set<std::string>& known) const;

    // The member as an entry of its own (an object).
    DataTable Entry(const std::string& member) const;
    // The number of entries of the member, a list of at least one.
    std::size_t Count(const std::string& member) const;
    // The member as it stands in the file (Fail if it is missing).
    const Json& Member(const std::string& member) const;
    // Element index of the member, a list of exactly `count` objects.
    DataTable Element(const std::string& member, std::size_t index, std::size_t count) const;

    float Number(const std::string& member, float low, float high) const;
    int Whole(const std::string& member, int low, int high) const;
    // [x, y], each a number from low to high.
    engine::Vector2 Pair(const std::string& member, float low, float high) const;
    bool Flag(const std::string& member) const;
    // A text of at least one character.
    std::string Text(const std::string& member) const;
    // [r, g, b], each from 0 to 1 (opaque).
    engine::Color Colour(const std::string& member) const;
    // [r, g, b] (opaque) or [r, g, b, alpha], each from 0 to 1.
    engine::Color ColourWithAlpha(const std::string& member) const;
    engine::Color Colour(const Json& value, const std::string& member) const;
    // A list of exactly `count` colours.
    std::vector<engine::Color> Colours(const std::string& member, std::size_t count) const;

    template <typename T>
    T Named(const std::map<std::string, T>& names, const std::string& member, const std::string& kind) const {
        const Json& value = Member(member);
        if (!value.is_string()) Fail(member, "must be a text");
        const auto found = names.find(value.get<std::string>());
        if (found == names.end()) Fail(member, "'" + value.get<std::string>() + "' is not a " + kind);
        return found->second;
    }

private:

    std::string path;
    const Json& value;
    std::string where;
};

} // namespace orbeat
