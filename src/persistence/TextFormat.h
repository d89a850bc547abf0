#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbeat {

// The game's number and text formats, the same everywhere a value is shown: "F1" and "F0" (fixed point),
// "0" (an integer) and "{0:0}ms" (milliseconds), and composite texts with placeholders {0}, {1}, ...
// Rounding is on the exact binary value with halves away from zero (1.25 in "F1" shows 1.3, 2.5 in "F0"
// shows 3); a value that rounds to zero never shows a minus sign.
class TextFormat {
public:
    // Fixed point with decimals digits after the point (0 to 20); "NaN", "Infinity", "-Infinity" for the
    // values that have no digits.
    static std::string Fixed(double value, int decimals);
    // "F<n>" (n decimals, "F" alone is 2) or "0" (no decimals); any other format is an invalid_argument.
    static std::string Number(double value, std::string_view format);
    // The latency labels' "{0:0}ms": milliseconds rounded to an integer, then "ms".
    static std::string Milliseconds(double milliseconds);
    // Replaces every "{n}" of format with args[n] and "{{", "}}" with single braces. The alignment and format
    // parts of an item ("{0,5}", "{0:F1}") are ignored, because the arguments arrive formatted. An item whose
    // number has no argument, and any brace that does not form an item, stay as written.
    static std::string Composite(std::string_view format, const std::vector<std::string>& args);
};

} // namespace orbeat
