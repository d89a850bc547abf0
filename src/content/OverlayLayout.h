#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"

#include <string>
#include <vector>

namespace orbeat {

// Where the boxes of the overlay canvas stand, their sizes, colours and font sizes, in canvas units of the
// reference rectangle (assets/Content/OverlayLayout.json, read from "Content/OverlayLayout"). UICanvasTemplate
// builds and wires the canvas from it; the anchors and pivots the positions count from are the template's.
// Every refusal of the file is a ResourceError naming the path and the entry.
struct OverlayLayout {
    static constexpr const char* path = "Content/OverlayLayout";

    // A rectangle: its pivot's position from its anchor and its size; the font size of its label and its
    // colour where it has them.
    struct Box {
        engine::Vector2 at;
        engine::Vector2 size;
        float fontSize = 0.0f;
        engine::Color colour = engine::Color::White();
    };

    // Colours that several panels share.
    struct Colours {
        engine::Color box, row, dim, hint;
        engine::Color perfect, late, early, miss; // the judgements
    };

    // The play info box in the bottom left corner; its texts from its top left corner.
    struct InfoBox {
        engine::Vector2 margin, size;
        engine::Color colour;
        Box trackKind, trackNumber, songName, speed, monsterFrequency, mode;
        Box counter, currentNote, slash, totalNote; // the counter's parts from its left edge
        Box modeIcon;
        engine::Color normalMode, threeStarMode, fourStarMode, perfectMode;
        Box progressBar, progressFill; // the fill's width follows the play
    };

    struct PauseButton {
        engine::Vector2 at; // from the top right corner
        engine::Color colour;
        engine::Vector2 iconSize;
    };

    struct HitErrorBar {
        engine::Vector2 margin, size; // from the bottom right corner; the strip's size
        float height = 0.0f;          // the whole bar's, with its ticks
        engine::Color colour;
        float perfectZoneAlpha = 0.0f;
        Box centre;
        engine::Vector2 edgeSize;
        float edgeAlpha = 0.0f;
        int ticks = 0;
        engine::Vector2 tickSize;
        float portraitScale = 1.0f;
    };

    // The result panels' box of hit errors: the columns stand on the baseline, columnPitch apart; the line,
    // the on-time mark and the early and late captions stand below it by their own amounts.
    struct HitErrorBox {
        engine::Vector2 centre, size;
        float portraitMaxScale = 1.0f;
        float portraitGap = 0.0f; // from the prompt above and the play info box below
        Box title;
        int columns = 0;
        float columnWidth = 0.0f, columnPitch = 0.0f, baseline = 0.0f;
        float maxColumnHeight = 0.0f, emptyColumnHeight = 0.0f;
        float lineBelow = 0.0f, lineThickness = 0.0f;
        engine::Color lineColour;
        float onTimeBelow = 0.0f;
        Box onTime;
        float endsBelow = 0.0f;
        Box ends;
        Box summary, reason;
        Box apply;
        engine::Vector2 captionInset;
    };

    struct ResultPanels {
        float backdropMargin = 0.0f;
        engine::Vector2 rowSize;
        Box rowCaption, rowCount; // from the row's left and right edges
        // The prompt under a panel: its left and right ends from the screen's middle.
        float promptLeft = 0.0f, promptRight = 0.0f, promptHeight = 0.0f, promptTextInset = 0.0f, promptFontSize = 0.0f;
    };

    struct SuccessPanel {
        Box top, bottom, penalty;
        float starSpacing = 0.0f;
        engine::Vector2 starSize;
        engine::Color greenStar, yellowStar, greyStar;
        float firstRow = 0.0f, rowPitch = 0.0f;
    };

    struct DefeatPanel {
        Box top, bottom, brokenHeart;
        float tooLateRow = 0.0f, tooEarlyRow = 0.0f;
        Box heartRateLine, heart, heartRate; // the heart from the line's left end
    };

    enum class PieceShape { Rectangle, Disc, Star };
    struct Piece {
        std::string name;
        engine::Color colour;
        engine::Vector2 size;
        PieceShape shape = PieceShape::Rectangle;
    };
    struct Confetti {
        Box origin; // from the bottom centre
        std::vector<Piece> pieces;
    };

    struct PauseMenu {
        Box box; // before PauseUI's own scale
        float choiceSpacing = 0.0f, choiceY = 0.0f;
        engine::Vector2 choiceSize, iconSize;
        Box caption;
        engine::Color back, retry, setting, home;
        float selectorMargin = 0.0f;
        engine::Color selectorColour;
    };

    engine::Vector2 referenceSize;
    Colours colours;
    InfoBox infoBox;
    engine::Color missFlash;
    Box hint;
    PauseButton pauseButton;
    HitErrorBar hitErrorBar;
    HitErrorBox hitErrorBox;
    ResultPanels resultPanels;
    SuccessPanel successPanel;
    DefeatPanel defeatPanel;
    Confetti confetti;
    PauseMenu pauseMenu;

    // Reads the layout from its resource.
    static OverlayLayout Read();
};

} // namespace orbeat
