#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace orbeat {

// A stored file whose text is not the record it should hold; the message says what is wrong.
class RecordFormatError : public std::runtime_error {
public:
    explicit RecordFormatError(const std::string& what) : std::runtime_error(what) {}

    // The first few of a read's problems for one message, with the number of the others.
    static std::string Summary(const std::vector<std::string>& problems) {
        constexpr size_t shown = 3;
        std::string text;
        for (size_t i = 0; i < problems.size() && i < shown; ++i) text += (i > 0 ? "; " : "") + problems[i];
        if (problems.size() > shown) text += "; and " + std::to_string(problems.size() - shown) + " more";
        return text;
    }
};

} // namespace orbeat
