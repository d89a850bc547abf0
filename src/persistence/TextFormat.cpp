/*
 * Turns numbers into text and fills placeholders in localized strings. Number reads a format and
 * hands the work to Fixed, as does Milliseconds; Composite inserts texts that are already
 * formatted and does no number formatting itself.
 */
#include "persistence/TextFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace orbeat {

namespace {

// 1074 digits after the point make every double's decimal expansion exact.
constexpr int exactDigits = 1100;

} // namespace

std::string TextFormat::Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    // Bounding decimals keeps the digit inspected for rounding well inside the 1100 digits
    // produced.
    if (decimals > 20) decimals = 20;

    // The exact digits of |value|, then rounding by hand at the wanted digit: a following digit of 5 or more
    // rounds up, since the expansion is exact (an exact half rounds away from zero).
    std::string digits(320 + exactDigits, '\0');
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(value), std::chars_format::fixed,
                      exactDigits);
    digits.resize(static_cast<size_t>(result.ptr - digits.data()));
    const size_t point = digits.find('.');
    std::string kept = digits.substr(0, point + 1 + static_cast<size_t>(decimals));
    // Without decimals the trailing point goes too.
    if (decimals == 0) kept.pop_back();
    // Adds one at the last kept digit and carries leftwards past the point. For 9.96 with one
    // decimal, "9.9" becomes "0.0" with a carry left over, and the inserted 1 makes it "10.0".
    if (digits[point + 1 + static_cast<size_t>(decimals)] >= '5') {
        size_t i = kept.size();
        bool carry = true;
        while (carry && i > 0) {
            --i;
            if (kept[i] == '.') continue;
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                carry = false;
            }
        }
        if (carry) kept.insert(kept.begin(), '1');
    }
    // A negative value that rounds to zero loses its sign: -0.04 with one decimal gives "0.0".
    const bool isZero = kept.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !isZero) ? "-" + kept : kept;
}

std::string TextFormat::Number(double value, std::string_view format) {
    if (format == "0") return Fixed(value, 0);
    if (!format.empty() && (format[0] == 'F' || format[0] == 'f')) {
        if (format.size() == 1) return Fixed(value, 2);
        int decimals = 0;
        const auto parsed = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
        // The whole rest after the F must be a number, so "F2" is accepted and "F2x" throws.
        if (parsed.ec == std::errc() && parsed.ptr == format.data() + format.size() && decimals <= 20)
            return Fixed(value, decimals);
    }
    throw std::invalid_argument("unknown number format \"" + std::string(format) + "\"");
}

std::string TextFormat::Milliseconds(double milliseconds) { return Fixed(milliseconds, 0) + "ms"; }

std::string TextFormat::Composite(std::string_view format, const std::vector<std::string>& args) {
    std::string text;
    text.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // A doubled brace stands for one literal brace, and is tested first so that "{{0}}" gives
        // "{0}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            text += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view item = format.substr(i + 1, close - i - 1);
                // Anything after a comma or colon is ignored: "{0:F2}" inserts argument 0
                // unchanged.
                const size_t numberEnd = item.find_first_of(",:");
                const std::string_view number = item.substr(0, numberEnd);
                size_t index = 0;
                const auto parsed = std::from_chars(number.data(), number.data() + number.size(), index);
                if (!number.empty() && parsed.ec == std::errc() && parsed.ptr == number.data() + number.size() &&
                    index < args.size()) {
                    text += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Ordinary characters and placeholders that cannot be filled are copied literally, so
        // "{5}" with two arguments stays visible.
        text += c;
        ++i;
    }
    return text;
}

} // namespace orbeat
