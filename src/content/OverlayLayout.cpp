/*
 * Turns the JSON resource at OverlayLayout::path into one OverlayLayout value. Read loads the
 * table and hands each panel's entry to a reader of its own. A reader first states which members
 * its entry may hold, then fetches them through small helpers that fix the permitted range by the
 * kind of value: position, size, length, scale, alpha. ReadBox serves the many plain rectangles,
 * with flags for the members a particular box has. The member names here, the structs of the
 * header and the JSON belong together, so a change to one needs the others changed too.
 */
#include "content/OverlayLayout.h"

#include "content/DataTable.h"

#include <map>
#include <set>

namespace orbeat {

namespace {

using engine::Color;
using engine::Vector2;

// What the members may hold, in canvas units: positions count from an anchor, in either direction.
constexpr float farthest = 4000.0f;
// Font sizes are read within these bounds, so the file cannot give 0. A Box with font size 0 is
// therefore one whose entry has no font size at all.
constexpr float smallestFont = 8.0f;
constexpr float largestFont = 200.0f;
// Scale pairs this with a lower bound of 1, so a portrait scale can keep or enlarge a part but not
// shrink it.
constexpr float largestScale = 4.0f;

// One range goes for both components, so x and y may each lie between -4000 and 4000.
Vector2 Position(const DataTable& entry, const std::string& member) { return entry.Pair(member, -farthest, farthest); }
// Margins and insets are read through this as well as sizes, which keeps them from being negative;
// zero is within the range.
Vector2 Size(const DataTable& entry, const std::string& member) { return entry.Pair(member, 0.0f, farthest); }
float Length(const DataTable& entry, const std::string& member) { return entry.Number(member, 0.0f, farthest); }
// The signed counterpart of Length, for a coordinate on a single axis. Use Length where a negative
// value would make no sense, such as a thickness or a spacing.
float Offset(const DataTable& entry, const std::string& member) { return entry.Number(member, -farthest, farthest); }
float FontSize(const DataTable& entry, const std::string& member) { return entry.Number(member, smallestFont, largestFont); }
float Scale(const DataTable& entry, const std::string& member) { return entry.Number(member, 1.0f, largestScale); }
float Alpha(const DataTable& entry, const std::string& member) { return entry.Number(member, 0.0f, 1.0f); }

// The members a box has besides its size.
enum BoxMembers { WithAt = 1, WithFont = 2, WithColour = 4 };

// The same flags decide which names are accepted and which are read, so a member given without its
// flag is refused instead of being silently ignored. WithAt | WithFont, for example, is 3: it
// takes "at", "size" and "fontSize", and a "colour" in that entry is an error.
OverlayLayout::Box ReadBox(const DataTable& parent, const std::string& member, int members) {
    const DataTable entry = parent.Entry(member);
    // Each box must have a size, so it needs no flag. "about" is not among the names, so a box
    // read here cannot carry a note as the panel entries can.
    std::set<std::string> known{"size"};
    if (members & WithAt) known.insert("at");
    if (members & WithFont) known.insert("fontSize");
    if (members & WithColour) known.insert("colour");
    entry.RequireOnly(known);
    // Members whose flag is not set keep the defaults of Box: font size 0 and the colour white.
    OverlayLayout::Box box;
    if (members & WithAt) box.at = Position(entry, "at");
    box.size = Size(entry, "size");
    if (members & WithFont) box.fontSize = FontSize(entry, "fontSize");
    if (members & WithColour) box.colour = entry.ColourWithAlpha("colour");
    return box;
}

// The braces fill Colours by position, in the order box, row, dim, hint, perfect, late, early,
// miss. All eight have the same type, so a changed order in the struct would still compile and
// quietly swap colours.
OverlayLayout::Colours ReadColours(const DataTable& entry) {
    entry.RequireOnly({"about", "box", "row", "dim", "hint", "perfect", "late", "early", "miss"});
    return {entry.ColourWithAlpha("box"),     entry.ColourWithAlpha("row"),  entry.ColourWithAlpha("dim"),
            entry.ColourWithAlpha("hint"),    entry.ColourWithAlpha("perfect"), entry.ColourWithAlpha("late"),
            entry.ColourWithAlpha("early"),   entry.ColourWithAlpha("miss")};
}

// Flattens the entry into one struct: the texts become boxes, and the nested mode colours become
// four plain members beside them.
OverlayLayout::InfoBox ReadInfoBox(const DataTable& entry) {
    entry.RequireOnly({"about", "margin", "size", "colour", "trackKind", "trackNumber", "songName", "speed", "monsterFrequency",
                       "counter", "currentNote", "slash", "totalNote", "modeIcon", "mode", "modeColours", "progressBar",
                       "progressFill"});
    OverlayLayout::InfoBox box;
    box.margin = Size(entry, "margin");
    box.size = Size(entry, "size");
    box.colour = entry.ColourWithAlpha("colour");
    box.trackKind = ReadBox(entry, "trackKind", WithAt | WithFont);
    box.trackNumber = ReadBox(entry, "trackNumber", WithAt | WithFont);
    box.songName = ReadBox(entry, "songName", WithAt | WithFont);
    box.speed = ReadBox(entry, "speed", WithAt | WithFont);
    box.monsterFrequency = ReadBox(entry, "monsterFrequency", WithAt | WithFont);
    // The counter and the mode icon take no font size, as only their place and size are given; the
    // texts around them need one.
    box.counter = ReadBox(entry, "counter", WithAt);
    box.currentNote = ReadBox(entry, "currentNote", WithAt | WithFont);
    box.slash = ReadBox(entry, "slash", WithAt | WithFont);
    // Unlike the other texts of this box, the total brings its own colour; the others keep the
    // white default of Box.
    box.totalNote = ReadBox(entry, "totalNote", WithAt | WithFont | WithColour);
    box.modeIcon = ReadBox(entry, "modeIcon", WithAt);
    box.mode = ReadBox(entry, "mode", WithAt | WithFont);
    // The keys are shorter than the members they fill: "normal" goes to normalMode, "perfect" to
    // perfectMode. This perfect colour is separate from the judgement colour of the same key in
    // Colours.
    const DataTable modes = entry.Entry("modeColours");
    modes.RequireOnly({"normal", "threeStar", "fourStar", "perfect"});
    box.normalMode = modes.ColourWithAlpha("normal");
    box.threeStarMode = modes.ColourWithAlpha("threeStar");
    box.fourStarMode = modes.ColourWithAlpha("fourStar");
    box.perfectMode = modes.ColourWithAlpha("perfect");
    box.progressBar = ReadBox(entry, "progressBar", WithAt | WithColour);
    box.progressFill = ReadBox(entry, "progressFill", WithAt | WithColour);
    return box;
}

// The flash has no struct of its own: the layout stores the bare colour, so only that is returned.
Color ReadMissFlash(const DataTable& entry) {
    entry.RequireOnly({"about", "colour"});
    return entry.ColourWithAlpha("colour");
}

// The hint's entry has no "at", so the first brace leaves the position at its default. The rest
// follows the order of Box: size, font size, colour.
OverlayLayout::Box ReadHint(const DataTable& entry) {
    entry.RequireOnly({"about", "size", "colour", "fontSize"});
    return {{}, Size(entry, "size"), FontSize(entry, "fontSize"), entry.ColourWithAlpha("colour")};
}

OverlayLayout::PauseButton ReadPauseButton(const DataTable& entry) {
    entry.RequireOnly({"about", "at", "colour", "iconSize"});
    return {Position(entry, "at"), entry.ColourWithAlpha("colour"), Size(entry, "iconSize")};
}

// The strip's size and the height of the whole bar are read separately, because the ticks count
// towards the height but not towards the strip.
OverlayLayout::HitErrorBar ReadHitErrorBar(const DataTable& entry) {
    entry.RequireOnly({"about", "margin", "size", "height", "colour", "perfectZoneAlpha", "centre", "edges", "ticks", "tickSize",
                       "portraitScale"});
    OverlayLayout::HitErrorBar bar;
    bar.margin = Size(entry, "margin");
    bar.size = Size(entry, "size");
    bar.height = Length(entry, "height");
    bar.colour = entry.ColourWithAlpha("colour");
    bar.perfectZoneAlpha = Alpha(entry, "perfectZoneAlpha");
    // Only size and colour are read for the centre; an "at" in this entry is refused.
    bar.centre = ReadBox(entry, "centre", WithColour);
    const DataTable edges = entry.Entry("edges");
    edges.RequireOnly({"size", "alpha"});
    // The edges have an alpha but no colour of their own, so they cannot be read by ReadBox.
    bar.edgeSize = Size(edges, "size");
    bar.edgeAlpha = Alpha(edges, "alpha");
    // At least one tick is required, and at most 100.
    bar.ticks = entry.Whole("ticks", 1, 100);
    bar.tickSize = Size(entry, "tickSize");
    bar.portraitScale = Scale(entry, "portraitScale");
    return bar;
}

// Plain boxes go through ReadBox. The nested entries with members that ReadBox does not know
// ("below", "thickness", "captionInset") are unpacked by hand, each with its own list of accepted
// names.
OverlayLayout::HitErrorBox ReadHitErrorBox(const DataTable& entry) {
    entry.RequireOnly({"about", "centre", "size", "portraitMaxScale", "portraitGap", "title", "columns", "columnWidth",
                       "columnPitch", "baseline", "maxColumnHeight", "emptyColumnHeight", "baselineLine", "onTime", "ends",
                       "summary", "reason", "apply"});
    OverlayLayout::HitErrorBox box;
    box.centre = Position(entry, "centre");
    box.size = Size(entry, "size");
    box.portraitMaxScale = Scale(entry, "portraitMaxScale");
    box.portraitGap = Length(entry, "portraitGap");
    box.title = ReadBox(entry, "title", WithAt | WithFont);
    // The lower bound of 1 guarantees that there is a column to draw or to divide by.
    box.columns = entry.Whole("columns", 1, 60);
    box.columnWidth = Length(entry, "columnWidth");
    box.columnPitch = Length(entry, "columnPitch");
    box.baseline = Offset(entry, "baseline");
    box.maxColumnHeight = Length(entry, "maxColumnHeight");
    box.emptyColumnHeight = Length(entry, "emptyColumnHeight");
    const DataTable line = entry.Entry("baselineLine");
    line.RequireOnly({"below", "thickness", "colour"});
    // Read as a signed offset, so a negative amount is accepted and would mean above the baseline.
    box.lineBelow = Offset(line, "below");
    box.lineThickness = Length(line, "thickness");
    box.lineColour = line.ColourWithAlpha("colour");
    const DataTable onTime = entry.Entry("onTime");
    onTime.RequireOnly({"below", "size", "colour"});
    box.onTimeBelow = Offset(onTime, "below");
    // The mark has no label, but the 0 for the font size must be written out because the colour
    // comes after it in Box.
    box.onTime = {{}, Size(onTime, "size"), 0.0f, onTime.ColourWithAlpha("colour")};
    const DataTable ends = entry.Entry("ends");
    ends.RequireOnly({"below", "size", "fontSize"});
    box.endsBelow = Offset(ends, "below");
    // The list stops after the font size, so the captions keep the default white.
    box.ends = {{}, Size(ends, "size"), FontSize(ends, "fontSize")};
    box.summary = ReadBox(entry, "summary", WithAt | WithFont);
    box.reason = ReadBox(entry, "reason", WithAt | WithFont | WithColour);
    const DataTable apply = entry.Entry("apply");
    apply.RequireOnly({"at", "size", "colour", "captionInset", "fontSize"});
    box.apply = {Position(apply, "at"), Size(apply, "size"), FontSize(apply, "fontSize"), apply.ColourWithAlpha("colour")};
    // The inset stands inside "apply" in the file but is kept beside the apply box in the struct,
    // since Box has no member for it.
    box.captionInset = Size(apply, "captionInset");
    return box;
}

// The row's two boxes are shared by the rows of a panel, while the prompt is given by its two ends
// instead of a place and a width.
OverlayLayout::ResultPanels ReadResultPanels(const DataTable& entry) {
    entry.RequireOnly({"about", "backdropMargin", "row", "prompt"});
    OverlayLayout::ResultPanels panels;
    panels.backdropMargin = Length(entry, "backdropMargin");
    const DataTable row = entry.Entry("row");
    row.RequireOnly({"size", "caption", "count"});
    panels.rowSize = Size(row, "size");
    panels.rowCaption = ReadBox(row, "caption", WithAt | WithFont);
    panels.rowCount = ReadBox(row, "count", WithAt | WithFont);
    const DataTable prompt = entry.Entry("prompt");
    prompt.RequireOnly({"left", "right", "height", "textInset", "fontSize"});
    panels.promptLeft = Offset(prompt, "left");
    panels.promptRight = Offset(prompt, "right");
    // Equal ends are refused as well, so the prompt's width is always above zero: left -300 and
    // right 200 give 500, while left 200 and right 200 fail. Both values must have been read
    // before this test, and the error names "right".
    if (panels.promptRight <= panels.promptLeft) prompt.Fail("right", "must be right of left");
    panels.promptHeight = Length(prompt, "height");
    panels.promptTextInset = Length(prompt, "textInset");
    panels.promptFontSize = FontSize(prompt, "fontSize");
    return panels;
}

// The rows are described by the place of the first and a common pitch. The first row is signed
// because it is a position; the pitch is a length and cannot be negative.
OverlayLayout::SuccessPanel ReadSuccessPanel(const DataTable& entry) {
    entry.RequireOnly({"about", "top", "starSpacing", "starSize", "starColours", "penalty", "bottom", "firstRow", "rowPitch"});
    OverlayLayout::SuccessPanel panel;
    panel.top = ReadBox(entry, "top", WithAt);
    panel.starSpacing = Length(entry, "starSpacing");
    panel.starSize = Size(entry, "starSize");
    const DataTable stars = entry.Entry("starColours");
    stars.RequireOnly({"green", "yellow", "grey"});
    panel.greenStar = stars.ColourWithAlpha("green");
    panel.yellowStar = stars.ColourWithAlpha("yellow");
    panel.greyStar = stars.ColourWithAlpha("grey");
    panel.penalty = ReadBox(entry, "penalty", WithAt | WithFont | WithColour);
    panel.bottom = ReadBox(entry, "bottom", WithAt);
    panel.firstRow = Offset(entry, "firstRow");
    panel.rowPitch = Length(entry, "rowPitch");
    return panel;
}

// The two rows have an offset each, in place of the first row and pitch of the success panel, so
// they can be moved independently.
OverlayLayout::DefeatPanel ReadDefeatPanel(const DataTable& entry) {
    entry.RequireOnly({"about", "top", "brokenHeart", "bottom", "tooLateRow", "tooEarlyRow", "heartRateLine", "heart",
                       "heartRate"});
    OverlayLayout::DefeatPanel panel;
    panel.top = ReadBox(entry, "top", WithAt);
    panel.brokenHeart = ReadBox(entry, "brokenHeart", WithColour);
    panel.bottom = ReadBox(entry, "bottom", WithAt);
    panel.tooLateRow = Offset(entry, "tooLateRow");
    panel.tooEarlyRow = Offset(entry, "tooEarlyRow");
    panel.heartRateLine = ReadBox(entry, "heartRateLine", WithAt | WithColour);
    panel.heart = ReadBox(entry, "heart", WithAt | WithColour);
    panel.heartRate = ReadBox(entry, "heartRate", WithAt | WithFont | WithColour);
    return panel;
}

// The spellings the file may use for a shape. A new PieceShape needs a line here before a layout
// can choose it.
const std::map<std::string, OverlayLayout::PieceShape> pieceShapes{
    {"Rectangle", OverlayLayout::PieceShape::Rectangle},
    {"Disc", OverlayLayout::PieceShape::Disc},
    {"Star", OverlayLayout::PieceShape::Star},
};

OverlayLayout::Confetti ReadConfetti(const DataTable& entry) {
    entry.RequireOnly({"about", "origin", "pieces"});
    OverlayLayout::Confetti confetti;
    confetti.origin = ReadBox(entry, "origin", WithAt);
    // The pieces are a list of any number, unlike the fixed members elsewhere, and they keep the
    // order of the file.
    const std::size_t count = entry.Count("pieces");
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        const DataTable piece = entry.Element("pieces", i, count);
        piece.RequireOnly({"name", "colour", "size", "shape"});
        OverlayLayout::Piece read{piece.Text("name"), piece.ColourWithAlpha("colour"), Size(piece, "size"),
                                  piece.Named(pieceShapes, "shape", "shape of confetti")};
        // The insertion reports false when the name is already in the set, so the later of two
        // equal names is the one refused: with "a", "b", "a" the error falls on the third piece.
        if (!names.insert(read.name).second) piece.Fail("name", "'" + read.name + "' names an earlier piece too");
        confetti.pieces.push_back(read);
    }
    return confetti;
}

// The four choices share one size, one spacing and one caption box; only their colours are given
// singly.
OverlayLayout::PauseMenu ReadPauseMenu(const DataTable& entry) {
    entry.RequireOnly({"about", "box", "choiceSpacing", "choiceY", "choiceSize", "iconSize", "caption", "choiceColours",
                       "selectorMargin", "selectorColour"});
    OverlayLayout::PauseMenu menu;
    menu.box = ReadBox(entry, "box", WithAt);
    menu.choiceSpacing = Length(entry, "choiceSpacing");
    menu.choiceY = Offset(entry, "choiceY");
    menu.choiceSize = Size(entry, "choiceSize");
    menu.iconSize = Size(entry, "iconSize");
    menu.caption = ReadBox(entry, "caption", WithAt | WithFont);
    const DataTable choices = entry.Entry("choiceColours");
    choices.RequireOnly({"back", "retry", "setting", "home"});
    menu.back = choices.ColourWithAlpha("back");
    menu.retry = choices.ColourWithAlpha("retry");
    menu.setting = choices.ColourWithAlpha("setting");
    menu.home = choices.ColourWithAlpha("home");
    menu.selectorMargin = Length(entry, "selectorMargin");
    menu.selectorColour = entry.ColourWithAlpha("selectorColour");
    return menu;
}

} // namespace

OverlayLayout OverlayLayout::Read() {
    // Declared before the table so that it is destroyed after it. It stays alive through all the
    // readers below, and the layout returned holds values of its own.
    DataTable::Json document;
    const DataTable table = DataTable::Load(path, document);
    table.RequireOnly({"about", "referenceSize", "colours", "infoBox", "missFlash", "hint", "pauseButton", "hitErrorBar",
                       "hitErrorBox", "resultPanels", "successPanel", "defeatPanel", "confetti", "pauseMenu"});
    OverlayLayout layout;
    // The lower bound is 100, not 0, so neither side of the reference rectangle can be zero or
    // tiny.
    layout.referenceSize = table.Pair("referenceSize", 100.0f, farthest);
    // The readers do not depend on one another, so their order only decides which of several bad
    // entries is reported first.
    layout.colours = ReadColours(table.Entry("colours"));
    layout.infoBox = ReadInfoBox(table.Entry("infoBox"));
    layout.missFlash = ReadMissFlash(table.Entry("missFlash"));
    layout.hint = ReadHint(table.Entry("hint"));
    layout.pauseButton = ReadPauseButton(table.Entry("pauseButton"));
    layout.hitErrorBar = ReadHitErrorBar(table.Entry("hitErrorBar"));
    layout.hitErrorBox = ReadHitErrorBox(table.Entry("hitErrorBox"));
    layout.resultPanels = ReadResultPanels(table.Entry("resultPanels"));
    layout.successPanel = ReadSuccessPanel(table.Entry("successPanel"));
    layout.defeatPanel = ReadDefeatPanel(table.Entry("defeatPanel"));
    layout.confetti = ReadConfetti(table.Entry("confetti"));
    layout.pauseMenu = ReadPauseMenu(table.Entry("pauseMenu"));
    return layout;
}

} // namespace orbeat
