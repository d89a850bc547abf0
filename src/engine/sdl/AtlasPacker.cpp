/*
 * Packs boxes into a page by shelves: Place rounds the size up to whole cells, picks or opens a
 * shelf and cuts the box from a free span, and Release puts the span back, joins it with its
 * neighbours and drops empty shelves at the bottom. Free spans stay sorted by x and never touch,
 * which the search in Release and its test for an empty shelf rely on. A box finds its shelf again
 * by y alone.
 */
#include "engine/sdl/AtlasPacker.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int cellSize, int gapSize)
    : pageWidth(width), pageHeight(height), cell(std::max(cellSize, 1)), gap(std::max(gapSize, 0)) {}

std::optional<int> AtlasPacker::TakeSpan(Shelf& shelf, int width) {
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
        if (span->width < width) continue;
        const int x = span->x;
        span->x += width;
        span->width -= width;
        if (span->width == 0) shelf.free.erase(span);
        return x;
    }
    return std::nullopt;
}

std::optional<AtlasPacker::Box> AtlasPacker::Place(int width, int height) {
    if (width < 1 || height < 1) return std::nullopt;
    // With cell 8 and gap 2, a width of 15 takes RoundUp(17) = 24 pixels.
    const int w = RoundUp(width + gap), h = RoundUp(height + gap);
    if (w > pageWidth || h > pageHeight) return std::nullopt;
    // The lowest shelf that is tall enough without wasting more than half of itself, then a new one.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
        // For h 16, shelves from 16 to 24 high will do.
        if (shelf.height < h || shelf.height > h + h / 2) continue;
        if (best && shelf.height >= best->height) continue;
        if (std::any_of(shelf.free.begin(), shelf.free.end(), [w](const Span& s) { return s.width >= w; })) best = &shelf;
    }
    if (!best) {
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + h > pageHeight) return std::nullopt;
        // Only whole cells are offered: a page 100 wide with cell 8 gives 96. As w is a multiple
        // of the cell and fits the page, it fits here too.
        shelves.push_back({top, h, {{0, pageWidth / cell * cell}}});
        // Taken after push_back, which may move the shelves in memory.
        best = &shelves.back();
    }
    const std::optional<int> x = TakeSpan(*best, w);
    if (!x) return std::nullopt;
    ++count;
    return Box{*x, best->y, w, h};
}

void AtlasPacker::Release(const Box& box) {
    const auto shelf = std::find_if(shelves.begin(), shelves.end(), [&](const Shelf& s) { return s.y == box.y; });
    if (shelf == shelves.end()) return;
    std::vector<Span>& free = shelf->free;
    auto next = std::lower_bound(free.begin(), free.end(), box.x, [](const Span& s, int x) { return s.x < x; });
    if (next != free.end() && next->x == box.x) return; // given back already
    next = free.insert(next, {box.x, box.width});
    --count;
    // Joins the span with its neighbours where they touch.
    if (auto after = next + 1; after != free.end() && next->x + next->width == after->x) {
        next->width += after->width;
        // Erasing the later element leaves next valid for the check on the left.
        free.erase(after);
    }
    if (next != free.begin()) {
        if (auto before = next - 1; before->x + before->width == next->x) {
            before->width += next->width;
            free.erase(next);
        }
    }
    // Empty shelves at the bottom go, so that a shelf of another height can take their place.
    while (!shelves.empty() && shelves.back().free.size() == 1 && shelves.back().free.front().x == 0 &&
           shelves.back().free.front().width == pageWidth / cell * cell)
        shelves.pop_back();
}

} // namespace engine
