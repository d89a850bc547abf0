/*
 * Searches for a chart that matches a plan row exactly, by building random candidates and
 * discarding those that miss a figure. Each candidate first gets its onsets phrase by phrase on a
 * timeline without intro or breaks. The onsets are then shifted into bars, checked against the
 * row's gap kinds, freezes and swing, and given hold and corner keys. A step that cannot go on
 * returns nullopt, which sends Compose to the next seed. One generator is passed through the
 * phrase building, so a changed order or number of draws changes the charts that come out.
 */
#include "ChartComposer.h"

#include "SplitMix.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace orbeat::songs {

namespace {

// A rhythm cell: onsets in ticks from its first beat, and how many beats it spans.
struct Cell {
    std::vector<int32_t> onsets;
    int spanBeats = 1;
};

const std::map<std::string, Cell>& CellTable() {
    static const std::map<std::string, Cell> table{
        {"Q", {{0}, 1}},                 // quarter
        {"E", {{0, 480}, 1}},            // two eighths
        {"Eo", {{480}, 1}},              // off-beat eighth (syncopation)
        {"S4", {{0, 240, 480, 720}, 1}}, // four sixteenths
        {"Sa", {{0, 480, 720}, 1}},      // eighth and two sixteenths
        {"Sb", {{0, 240, 480}, 1}},      // two sixteenths and an eighth
        {"D", {{0, 720}, 1}},            // dotted eighth and sixteenth
        {"Dq", {{0, 1440}, 2}},          // dotted quarter and eighth
        {"Tq", {{0, 640, 1280}, 2}},     // quarter-note triplet
        {"Sw", {{0, 640}, 1}},           // swung eighths
        {"So", {{640}, 1}},              // swung off-beat alone
        {"St", {{0, 320, 640}, 1}},      // swung triplet eighths
        {"R", {{}, 1}},                  // a beat of rest
    };
    return table;
}

// Freezes are refused here even though the row counts them, because they come later from the
// inserted break bars. A gap of kind "other" is refused whatever the row lists.
bool GapAllowed(const ChartPlanEntry& entry, int32_t gap) {
    const std::string kind = ChartPlan::GapKind(gap);
    return kind != "freeze" && kind != "other" && entry.gaps.count(kind) > 0;
}

// A swung off-beat lies two thirds into a beat of 960 ticks. The cells St and Tq count too, as
// both have an onset at 640.
bool HasSwungOffBeat(const Cell& cell) {
    return std::any_of(cell.onsets.begin(), cell.onsets.end(), [](int32_t o) { return o % 960 == 640; });
}

// Onsets of all phrases on a timeline without the break bars; phrase p starts at p * phraseTicks.
std::optional<std::vector<std::vector<int32_t>>> ComposePhrases(const ChartPlanEntry& entry, SplitMix& rng) {
    const std::map<std::string, Cell>& table = CellTable();
    int totalWeight = 0;
    for (const auto& [name, weight] : entry.cells) {
        // Names are checked before any draw, so the table lookup of a drawn name below finds its
        // cell.
        if (table.count(name) == 0) {
            throw std::runtime_error(entry.track + ": unknown rhythm cell '" + name + "'");
        }
        totalWeight += weight;
    }
    const int phraseBeats = entry.phraseBars * entry.beatsPerBar;
    const int32_t phraseTicks = phraseBeats * TicksPerBeat;
    std::vector<std::vector<int32_t>> phrases;
    int noteCount = 0;
    // The last onset is kept across phrases, so the gap over a phrase boundary is checked like the
    // gaps inside a phrase.
    std::optional<int32_t> last;
    while (noteCount < entry.notes) {
        const int32_t phraseStart = static_cast<int32_t>(phrases.size()) * phraseTicks;
        std::vector<int32_t> onsets;
        bool previousRest = false;
        int beat = 0;
        while (beat < phraseBeats) {
            const int32_t start = phraseStart + beat * TicksPerBeat;
            const Cell* chosen = nullptr;
            // After 60 refused draws for one beat the whole candidate is given up; there is no
            // stepping back to earlier beats.
            for (int attempt = 0; attempt < 60 && chosen == nullptr; ++attempt) {
                int pick = rng.Below(totalWeight);
                std::string name;
                // Walks the weights until the pick falls inside one. With Q:3 and E:1, picks 0 to
                // 2 give Q, while 3 is reduced by 3 to 0 and gives E.
                for (const auto& [cellName, weight] : entry.cells) {
                    if (pick < weight) {
                        name = cellName;
                        break;
                    }
                    pick -= weight;
                }
                const Cell& cell = table.at(name);
                const int beatInBar = beat % entry.beatsPerBar;
                // A cell may not cross a bar line: on the fourth beat of a 4/4 bar a two-beat cell
                // reaches 3 + 2 = 5 and is drawn again.
                if (beatInBar + cell.spanBeats > entry.beatsPerBar) {
                    continue;
                }
                const bool isRest = cell.onsets.empty();
                // Each phrase opens with a note exactly on its first tick. The check at the
                // phrase's end relies on this when it measures the gap to the next phrase.
                if (beat == 0 && (isRest || cell.onsets.front() != 0)) {
                    continue;
                }
                // The sum is the smallest gap the rest could leave. After a quarter at tick 0, a
                // rest at 960 gives at least 1920, which would be a freeze; after an eighth at 480
                // it gives 1440, which is allowed if the row uses "960+".
                if (isRest && (previousRest || beat + 1 >= phraseBeats || !last ||
                               start + TicksPerBeat - *last >= 1680 || entry.gaps.count("960+") == 0)) {
                    continue;
                }
                // Rows without swing keep these cells out while fewer than 30 notes stand, because
                // TryCompose judges swing by the first 30 notes.
                if (!entry.swing && HasSwungOffBeat(cell) && noteCount + static_cast<int>(onsets.size()) < 30) {
                    continue;
                }
                bool fits = true;
                std::optional<int32_t> previous = last;
                for (int32_t onset : cell.onsets) {
                    if (previous && !GapAllowed(entry, start + onset - *previous)) {
                        fits = false;
                        break;
                    }
                    previous = start + onset;
                }
                const bool endsPhrase = beat + cell.spanBeats == phraseBeats;
                // The next phrase will start with a note at its first tick, so the gap up to there
                // must already be an allowed kind.
                if (fits && endsPhrase && previous && !GapAllowed(entry, phraseStart + phraseTicks - *previous)) {
                    fits = false;
                }
                if (fits) {
                    chosen = &cell;
                }
            }
            if (chosen == nullptr) {
                return std::nullopt;
            }
            for (int32_t onset : chosen->onsets) {
                onsets.push_back(start + onset);
                last = start + onset;
            }
            previousRest = chosen->onsets.empty();
            beat += chosen->spanBeats;
        }
        noteCount += static_cast<int>(onsets.size());
        if (onsets.empty()) {
            return std::nullopt;
        }
        phrases.push_back(std::move(onsets));
    }
    // Phrases are added whole, so the last one may overshoot. The count was still below the target
    // before it, so the surplus is smaller than that phrase and at least one of its notes stays:
    // 96 notes plus a phrase of 16 for a target of 100 drops 12 and keeps 4.
    int surplus = noteCount - entry.notes;
    while (surplus > 0) {
        phrases.back().pop_back();
        --surplus;
    }
    return phrases;
}

// Picks `count` indices from `eligible`, spread evenly over [0, total), at least `spacing` apart and
// away from `taken`; nullopt when they do not fit.
std::optional<std::vector<int>> Spread(int count, int total, const std::vector<bool>& eligible,
                                       std::vector<bool>& taken, int spacing) {
    std::vector<int> picked;
    for (int k = 0; k < count; ++k) {
        // The target is the middle of the k-th of `count` equal slices: 4 picks over 100 notes aim
        // at 12, 37, 62 and 87.
        const int target = static_cast<int>((k + 0.5) * total / count);
        int best = -1;
        // Searches outwards from the target, trying the earlier index first at equal distance, and
        // takes the first one that is eligible and clear.
        for (int distance = 0; distance < total && best < 0; ++distance) {
            for (int candidate : {target - distance, target + distance}) {
                if (candidate < 0 || candidate >= total || !eligible[candidate]) {
                    continue;
                }
                bool clear = true;
                // With a spacing of 3 this looks at two indices on either side, so two picks are
                // never closer than 3 apart.
                for (int near = std::max(0, candidate - spacing + 1);
                     near <= std::min(total - 1, candidate + spacing - 1); ++near) {
                    clear = clear && !taken[near];
                }
                if (clear) {
                    best = candidate;
                    break;
                }
            }
        }
        if (best < 0) {
            return std::nullopt;
        }
        taken[best] = true;
        picked.push_back(best);
    }
    return picked;
}

std::optional<ComposedChart> TryCompose(const ChartPlanEntry& entry, uint64_t seed) {
    SplitMix rng(seed);
    std::optional<std::vector<std::vector<int32_t>>> phrases = ComposePhrases(entry, rng);
    if (!phrases) {
        return std::nullopt;
    }
    const int phraseCount = static_cast<int>(phrases->size());
    // A break needs a phrase after it, so n phrases offer n - 1 places. This also keeps the upper
    // bound of the clamp below from going under zero.
    if (phraseCount - 1 < entry.freezes) {
        return std::nullopt;
    }
    std::vector<bool> breakAfter(phraseCount, false);
    for (int k = 0; k < entry.freezes; ++k) {
        // Divides the phrases into freezes + 1 groups and puts a break after each group but the
        // last: 8 phrases with 3 freezes break after phrases 1, 3 and 5, counted from zero.
        int boundary = (k + 1) * phraseCount / (entry.freezes + 1) - 1;
        boundary = std::clamp(boundary, 0, phraseCount - 2);
        while (boundary < phraseCount - 2 && breakAfter[boundary]) {
            ++boundary;
        }
        if (breakAfter[boundary]) {
            return std::nullopt;
        }
        breakAfter[boundary] = true;
    }

    ComposedChart chart;
    chart.tempoMicroseconds = ChartPlan::TempoMicroseconds(entry.bpm);
    chart.beatsPerBar = entry.beatsPerBar;
    chart.barTicks = entry.beatsPerBar * TicksPerBeat;
    chart.firstNoteBar = ChartComposer::IntroBars;
    const int32_t phraseTicks = entry.phraseBars * chart.barTicks;
    int breaks = 0;
    for (int p = 0; p < phraseCount; ++p) {
        // Each phrase moves by the intro and by the breaks placed so far. In 4/4 the first phrase
        // moves by 2 * 3840 = 7680 ticks, and one after a single break by 11520.
        const int32_t shift = (ChartComposer::IntroBars + breaks) * chart.barTicks;
        chart.phraseStartBars.push_back((p * phraseTicks + shift) / chart.barTicks);
        for (int32_t onset : (*phrases)[p]) {
            chart.notes.push_back({onset + shift, OrdinaryKey});
        }
        if (breakAfter[p]) {
            // This is the bar right after the phrase: with 4-bar phrases the first one fills bars
            // 2 to 5 and its break is bar 6.
            chart.breakBars.push_back(((p + 1) * phraseTicks + shift) / chart.barTicks);
            ++breaks;
        }
    }

    const int n = static_cast<int>(chart.notes.size());
    // The last note has no following gap and keeps 0, which also fails the gap tests for holds and
    // corners below.
    std::vector<int32_t> gaps(n, 0);
    std::set<std::string> kinds;
    int freezes = 0;
    for (int i = 0; i + 1 < n; ++i) {
        gaps[i] = chart.notes[i + 1].tick - chart.notes[i].tick;
        const std::string kind = ChartPlan::GapKind(gaps[i]);
        if (kind == "freeze") {
            ++freezes;
        } else {
            kinds.insert(kind);
        }
    }
    int swungInFirst30 = 0;
    for (int i = 0; i < std::min(n, 30); ++i) {
        swungInFirst30 += chart.notes[i].tick % 960 == 640 ? 1 : 0;
    }
    // Checked on the finished notes, since the trimmed surplus may have held the sole use of a gap
    // kind and a break turns a boundary gap into a freeze. Each listed kind must occur and no
    // other may. A chart counts as swung from three swung off-beats in its first 30 notes.
    if (kinds != entry.gaps || freezes != entry.freezes || (swungInFirst30 > 2) != entry.swing) {
        return std::nullopt;
    }

    std::vector<bool> taken(n, false);
    std::vector<bool> holdEligible(n, false);
    for (int i = 2; i + 2 < n; ++i) {
        // A hold needs at least half a beat before the next note and may not lead into a freeze.
        // The loop bounds leave out the first two and the last two notes.
        holdEligible[i] = gaps[i] >= 480 && gaps[i] < 1680;
    }
    std::optional<std::vector<int>> holds = Spread(entry.holds, n, holdEligible, taken, 3);
    if (!holds) {
        return std::nullopt;
    }
    std::vector<bool> isHoldOn(n, false);
    for (int i : *holds) {
        isHoldOn[i] = true;
        chart.notes[i].key = HoldKey;
    }
    std::vector<bool> cornerEligible(n, false);
    for (int i = 1; i + 1 < n; ++i) {
        // A corner may not fall on a hold start or on the note right after one, so the two kinds
        // of special note do not run into each other.
        cornerEligible[i] = gaps[i] >= 480 && gaps[i] < 1680 && !isHoldOn[i] && !isHoldOn[i - 1] && !taken[i];
    }
    // Corners get their own marks, so their spacing of 2 is measured between corners alone;
    // nearness to holds is settled by the eligibility above.
    std::vector<bool> cornerTaken(n, false);
    std::optional<std::vector<int>> corners = Spread(entry.corners, n, cornerEligible, cornerTaken, 2);
    if (!corners) {
        return std::nullopt;
    }
    for (int i : *corners) {
        chart.notes[i].key = CornerKey;
    }

    chart.lastNoteBar = chart.notes.back().tick / chart.barTicks;
    chart.endBar = chart.lastNoteBar + 3;
    return chart;
}

} // namespace

ComposedChart ChartComposer::Compose(const ChartPlanEntry& entry) {
    const uint64_t base = SplitMix::Hash(entry.track.c_str());
    for (uint64_t attempt = 0; attempt < 400; ++attempt) {
        // The factor is odd, so with 64-bit wrap-around the 400 attempts get 400 different seeds.
        // Starting from a hash of the track name makes the search repeatable.
        std::optional<ComposedChart> chart = TryCompose(entry, base + attempt * 0x632BE59BD9B4E019ull);
        if (chart) {
            return *chart;
        }
    }
    throw std::runtime_error(entry.track + ": no chart meets the plan row");
}

} // namespace orbeat::songs
