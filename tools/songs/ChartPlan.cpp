/*
 * Reads the chart plan from comma-separated text and holds the small conversions that composer and
 * checks share, so both classify gaps and round tempos the same way. Load turns each data row into
 * an entry, passing the numeric columns through ToInt and the two list columns through Split. A
 * bad row throws with its file and line, and no partial list is returned.
 */
#include "ChartPlan.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orbeat::songs {

namespace {

// Empty parts are dropped, so doubled or trailing separators do no harm.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// The whole text must be a number: "12a" uses 2 of 3 characters and is refused, as are an empty
// column and a value too large for int.
int ToInt(const std::string& text, const std::string& where) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw std::runtime_error(where + ": '" + text + "' is not a number");
    }
    return value;
}

} // namespace

std::vector<ChartPlanEntry> ChartPlan::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error(path + ": cannot open the chart plan");
    }
    std::vector<ChartPlanEntry> entries;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        // Without this a file with Windows line ends would leave the '\r' on the last gap name,
        // which would then match no gap kind.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The counter has already moved, so skipped lines still count and errors name the line as
        // an editor shows it.
        if (lineNumber == 1 || line.empty()) {
            continue;
        }
        const std::string where = path + ":" + std::to_string(lineNumber);
        std::vector<std::string> columns;
        std::string column;
        std::istringstream stream(line);
        // Commas split without any quoting rules. A row that ends in a comma yields no twelfth
        // column and is refused below.
        while (std::getline(stream, column, ',')) {
            columns.push_back(column);
        }
        if (columns.size() != 12) {
            throw std::runtime_error(where + ": expected 12 columns, found " + std::to_string(columns.size()));
        }
        ChartPlanEntry entry;
        entry.track = columns[0];
        entry.genre = columns[1];
        entry.bpm = ToInt(columns[2], where);
        entry.beatsPerBar = ToInt(columns[3], where);
        entry.swing = ToInt(columns[4], where) != 0;
        entry.notes = ToInt(columns[5], where);
        entry.holds = ToInt(columns[6], where);
        entry.corners = ToInt(columns[7], where);
        entry.freezes = ToInt(columns[8], where);
        entry.phraseBars = ToInt(columns[9], where);
        for (const std::string& cell : Split(columns[10], ' ')) {
            // "Q:3" splits into the name Q and the weight 3. The name itself is not checked here;
            // the composer does that.
            const std::size_t colon = cell.find(':');
            if (colon == std::string::npos) {
                throw std::runtime_error(where + ": cell '" + cell + "' has no weight");
            }
            entry.cells.emplace_back(cell.substr(0, colon), ToInt(cell.substr(colon + 1), where));
        }
        for (const std::string& gap : Split(columns[11], ' ')) {
            entry.gaps.insert(gap);
        }
        // Two notes are the least that have a gap between them, and the meter must be 3 or 4 beats
        // a bar.
        if (entry.bpm <= 0 || entry.notes < 2 || (entry.beatsPerBar != 3 && entry.beatsPerBar != 4) ||
            entry.phraseBars < 1 || entry.cells.empty() || entry.gaps.empty()) {
            throw std::runtime_error(where + ": values out of range");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The short kinds match exact tick counts, so 800 is "other" although it lies between 720 and 960.
std::string ChartPlan::GapKind(int32_t gapTicks) {
    switch (gapTicks) {
    case 240:
    case 320:
    case 480:
    case 640:
    case 720:
        return std::to_string(gapTicks);
    default:
        break;
    }
    // The freeze test has to come first, since the next one would also accept 1680 and more.
    if (gapTicks >= 1680) {
        return "freeze";
    }
    if (gapTicks >= 960) {
        return "960+";
    }
    return "other";
}

int32_t ChartPlan::TempoMicroseconds(int bpm) {
    // The exact quotient is rounded to the nearest integer: 128 beats per minute gives 468750, and
    // 140 gives 428571.
    return static_cast<int32_t>(std::lround(60000000.0 / bpm));
}

std::pair<std::string, int> ChartPlan::SplitTrackName(const std::string& track) {
    // Steps back over the digits at the end: "Stage12" stops at index 5 and splits into "Stage"
    // and 12. A name without a number at its end comes back whole with -1.
    std::size_t digits = track.size();
    while (digits > 0 && track[digits - 1] >= '0' && track[digits - 1] <= '9') {
        --digits;
    }
    if (digits == track.size()) {
        return {track, -1};
    }
    return {track.substr(0, digits), std::stoi(track.substr(digits))};
}

} // namespace orbeat::songs
