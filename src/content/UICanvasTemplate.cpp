/*
 * Builds the overlay canvas shown over a play: miss flash, info box, hit-error bar, hint, pause
 * button, result panels, confetti, pause menu, settings and fade panel. Register reads the layout
 * once and hands Resources a callback that creates the root with its UIManager and then lets each
 * builder hang its nodes under it. The builders take sizes and colours from the shared layout and
 * store the nodes, labels and clips they make in the components that drive them. Order matters:
 * later children are drawn over earlier ones, and the manager must exist before the builders that
 * write to it.
 */
#include "content/UICanvasTemplate.h"

#include "content/CanvasNodes.h"
#include "content/OverlayLayout.h"
#include "content/PortraitTextScale.h"
#include "content/SettingScreenTemplate.h"
#include "content/UISprites.h"
#include "persistence/LocalizationManager.h"
#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/HitErrorBar.h"
#include "ui/HitErrorHistogram.h"
#include "ui/PauseUI.h"
#include "ui/PlayInfoBox.h"
#include "ui/SuccessUI.h"
#include "ui/UIManager.h"
#include "ui/UIParticle.h"
#include "ui/UIParticleSystem.h"

#include "engine/AnimationClip.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace orbeat {

using namespace engine;

namespace {

constexpr Vector2 Center = CanvasNodes::center;

using Nodes = CanvasNodes;

// Swells to peak times its size and settles back over length seconds.
AnimationClip PopClip(float peak, float length) {
    // Half a sine wave drives the scale: with a peak of 1.35 it is 1 at the start, 1.35 at half
    // the length and 1 again at the end. The clamp holds a time past the end at scale 1; without
    // it the sine would turn negative and shrink the node.
    return {"Pop", length, WrapMode::Once, [peak, length](Transform& node, float time) {
                const float s = 1.0f + (peak - 1.0f) * std::sin(std::clamp(time / length, 0.0f, 1.0f) * 3.14159265f);
                node.SetLocalScale({s, s, 1.0f});
            }};
}

// Puts a pop clip on the node without starting it. The player is returned for callers that keep
// it, as the note counter does; the stars and the judgement rows ignore the result, and there the
// player stays reachable as a component of the node.
ClipPlayer* AddPop(GameObject* object, float peak = 1.35f, float length = 0.25f) {
    auto* clip = object->AddComponent<ClipPlayer>();
    clip->AddClip(PopClip(peak, length));
    return clip;
}

// ---- The play info box: bottom left, out of the way of the hint at the top.
void BuildPlayInfoBox(GameObject* canvas, const OverlayLayout& layout) {
    // The box is anchored and pivoted at the canvas's bottom left corner, so the layout's margin
    // is its distance from that corner. The result panels derive the height of their prompt from
    // this same margin and size, so a change to either moves the prompts too.
    const OverlayLayout::InfoBox& l = layout.infoBox;
    const Color hint = layout.colours.hint;
    GameObject* box = Nodes::Node("PlayInfoBox", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, l.margin, l.size);
    Nodes::AddImage(box, l.colour);
    // On a screen held upright the box grows from its corner, so that its texts read as large as in landscape.
    box->AddComponent<PortraitTextScale>();
    auto* info = box->AddComponent<PlayInfoBox>();
    // Serves as both anchor and pivot, so a place's x runs right from the box's left edge, and a
    // node below the top edge needs a negative y.
    const Vector2 topLeft{0.0f, 1.0f};
    // A node of the box placed from its top left corner.
    const auto fromTop = [&](const std::string& name, const OverlayLayout::Box& place) {
        return Nodes::Node(name, box, topLeft, topLeft, place.at, place.size);
    };

    // AddLocalized takes a text key and AddLabel takes the text itself, which is why the numbers
    // and the song name use the latter. The values given here are what the box shows until other
    // code sets them.
    info->stageOrTutorialText =
        Nodes::AddLocalized(fromTop("TrackKind", l.trackKind), "PL_Stage", l.trackKind.fontSize, TextAlignment::Left, hint);
    info->stageNumberText = Nodes::AddLabel(fromTop("TrackNumber", l.trackNumber), "1", l.trackNumber.fontSize, TextAlignment::Left, hint);
    info->songNameText = Nodes::AddLabel(fromTop("SongName", l.songName), "", l.songName.fontSize, TextAlignment::Left);

    info->speedText = Nodes::AddLocalized(fromTop("Speed", l.speed), "CO_Speed", l.speed.fontSize, TextAlignment::Left);
    info->monsterFreqText =
        Nodes::AddLocalized(fromTop("MonsterFreq", l.monsterFrequency), "SE_Monster0", l.monsterFrequency.fontSize, TextAlignment::Left);
    GameObject* counter = fromTop("Counter", l.counter);
    // Pivoted at its right edge, so that the count's pop grows away from the slash.
    GameObject* current = Nodes::Node("CurrentNote", counter, {0.0f, 0.5f}, {1.0f, 0.5f}, l.currentNote.at, l.currentNote.size);
    info->currentNoteText = Nodes::AddLabel(current, "0", l.currentNote.fontSize, TextAlignment::Right);
    info->noteCountUpAnim = AddPop(current, 1.25f, 0.12f);
    Nodes::AddLabel(Nodes::Node("Slash", counter, {0.0f, 0.5f}, {0.0f, 0.5f}, l.slash.at, l.slash.size), "/", l.slash.fontSize);
    info->totalNoteText = Nodes::AddLabel(Nodes::Node("TotalNote", counter, {0.0f, 0.5f}, {0.0f, 0.5f}, l.totalNote.at, l.totalNote.size), "0",
                                          l.totalNote.fontSize, TextAlignment::Left, l.totalNote.colour);

    // The tint is baked into four sprites, so the image can stay white and a change of mode is a
    // change of sprite. They must be made before the image below, which starts out with the normal
    // mode's sprite.
    info->normalModeSp = UISprites::Tinted(*UISprites::Heart(), l.normalMode, "NormalMode");
    info->threeStarModeSp = UISprites::Tinted(*UISprites::Star(), l.threeStarMode, "ThreeStarMode");
    info->fourStarModeSp = UISprites::Tinted(*UISprites::Star(), l.fourStarMode, "FourStarMode");
    info->perfectModeSp = UISprites::Tinted(*UISprites::Disc(), l.perfectMode, "PerfectMode");
    info->modeImage = Nodes::AddImage(fromTop("ModeImage", l.modeIcon), Color::White(), info->normalModeSp);
    info->modeText = Nodes::AddLocalized(fromTop("Mode", l.mode), "SE_Mode0", l.mode.fontSize, TextAlignment::Left);

    GameObject* outer = Nodes::Node("NoteProgressBarOuter", box, {0.0f, 0.0f}, {0.0f, 0.0f}, l.progressBar.at, l.progressBar.size);
    Nodes::AddImage(outer, l.progressBar.colour);
    info->noteProgressBarOuterRect = outer->GetComponent<RectTransform>();
    // Anchored and pivoted at the left edge of the outer bar, so a change of width moves the right
    // end and leaves the left end in place. Both rects go to the info box, which can then size the
    // fill against its frame.
    GameObject* bar = Nodes::Node("NoteProgressBar", outer, {0.0f, 0.5f}, {0.0f, 0.5f}, l.progressFill.at, l.progressFill.size);
    Nodes::AddImage(bar, l.progressFill.colour);
    info->noteProgressBarRect = bar->GetComponent<RectTransform>();
}

// ---- The miss flash: red edges that fade out.
void BuildMissFlash(GameObject* canvas, UIManager* manager, const OverlayLayout& layout) {
    GameObject* flash = Nodes::Stretched("MissAnimation", canvas);
    // Starts with zero alpha, so the edges stay invisible until the clip sets their colour.
    Nodes::AddImage(Nodes::Stretched("Edges", flash), Color::White().WithAlpha(0.0f), UISprites::Vignette());
    auto* clip = flash->AddComponent<ClipPlayer>();
    // Being constexpr, the length can be read inside the clip's function without a capture. A
    // length computed at run time would have to be captured.
    constexpr float length = 0.45f;
    clip->AddClip({"Miss", length, WrapMode::Once, [colour = layout.missFlash](Transform& node, float time) {
                       // The alpha falls in a straight line from the layout's value to zero: after
                       // 0.225 of the 0.45 seconds half of it is left. The clamp stops it from
                       // going negative after the end. The colour is captured by value, as the
                       // clip outlives this call.
                       const float a = colour.a * (1.0f - std::clamp(time / length, 0.0f, 1.0f));
                       for (Image* image : node.GetGameObject()->GetComponentsInChildren<Image>(true))
                           image->SetColor(colour.WithAlpha(a));
                   }});
    manager->missAnimation = clip;
}

// ---- The hint text, at the top or the bottom of the screen.
void BuildHint(GameObject* canvas, UIManager* manager, const OverlayLayout& layout) {
    // An area the size of the reference screen, with the hint placed inside it by its height above
    // the middle. The manager gets the area's rect as well as the text, so the area can be changed
    // without touching the hint's own position.
    GameObject* area = Nodes::Centered("AdditionalTextArea", canvas, {0.0f, 0.0f}, layout.referenceSize);
    manager->additionalTextArea = area->GetComponent<RectTransform>();
    GameObject* hint = Nodes::Centered("AdditionalText", area, {0.0f, UIManager::additionalTextHeight}, layout.hint.size);
    Nodes::AddImage(hint, layout.hint.colour);
    manager->additionalText = Nodes::AddLocalized(hint, "", layout.hint.fontSize);
    const Color text = layout.colours.hint;
    // The label is fetched from the node because additionalText holds what AddLocalized returned.
    // The alpha is fixed at 1, whatever alpha the layout's hint colour has.
    hint->GetComponent<TextLabel>()->SetColor(text.r, text.g, text.b, 1.0f);
    auto* clip = hint->AddComponent<ClipPlayer>();
    clip->AddClip({"Appear", 0.3f, WrapMode::Once, [](Transform& node, float time) {
                       const float t = std::clamp(time / 0.3f, 0.0f, 1.0f);
                       // The scale starts at 0.85, overshoots to about 1.02 at roughly 70% of the
                       // time and ends at exactly 1. The linear part brings it to full size, and
                       // the sine, which is zero at both ends, adds the overshoot.
                       const float s = 0.85f + 0.15f * t + 0.08f * std::sin(t * 3.14159265f);
                       node.SetLocalScale({s, s, 1.0f});
                   }});
    // Hidden after the build, so whoever shows a hint has to activate this node, not just set its
    // text.
    hint->SetActive(false);
}

// ---- The pause button, top right.
void BuildPauseButton(GameObject* canvas, UIManager* manager, const OverlayLayout& layout) {
    const OverlayLayout::PauseButton& l = layout.pauseButton;
    GameObject* object = Nodes::Node("PauseButton", canvas, {1.0f, 1.0f}, {1.0f, 1.0f}, l.at,
                                     {UIManager::pauseButtonSize, UIManager::pauseButtonSize});
    Nodes::AddImage(object, l.colour, UISprites::Disc(), true);
    Nodes::AddImage(Nodes::Centered("Icon", object, {0.0f, 0.0f}, l.iconSize), Color::White(), UISprites::PauseIcon());
    auto* button = object->AddComponent<Button>();
    // The handler captures nothing and looks the manager up at each click, so it holds no pointer
    // that could outlive the manager. If the lookup gives null, the click does nothing.
    button->OnClick().Add([] {
        if (UIManager* ui = UIManager::InsOnDestroy()) ui->PauseButtonClick();
    });
    manager->pauseButton = object;
}

// ---- The hit-error bar over a play: early left, late right, the Perfect window lit in the middle.
void BuildHitErrorBar(GameObject* canvas, const OverlayLayout& layout) {
    const OverlayLayout::HitErrorBar& l = layout.hitErrorBar;
    const OverlayLayout::Colours& colours = layout.colours;
    // Anchored and pivoted at the bottom right corner. The x margin is negated because a positive
    // x would push the bar out over the right edge. The root has its own height, while the visible
    // strip is centred in it with the layout's size.
    GameObject* root = Nodes::Node("HitErrorBar", canvas, {1.0f, 0.0f}, {1.0f, 0.0f}, {-l.margin.x, l.margin.y}, {l.size.x, l.height});
    auto* bar = root->AddComponent<HitErrorBar>();
    GameObject* strip = Nodes::Centered("Bar", root, {0.0f, 0.0f}, l.size);
    Nodes::AddImage(strip, l.colour);
    bar->barObj = strip;
    bar->barRect = strip->GetComponent<RectTransform>();
    // Half the strip's width is a starting size; the rect is handed to the bar so that the zone
    // can be resized.
    GameObject* zone = Nodes::Centered("PerfectZone", strip, {0.0f, 0.0f}, {l.size.x * 0.5f, l.size.y});
    Nodes::AddImage(zone, colours.perfect.WithAlpha(l.perfectZoneAlpha));
    bar->perfectZone = zone->GetComponent<RectTransform>();
    Nodes::AddImage(Nodes::Centered("Centre", strip, {0.0f, 0.0f}, l.centre.size), l.centre.colour);
    // Each edge mark is centred on an end of the strip: for a strip 400 wide, at -200 and 200.
    for (const float side : {-1.0f, 1.0f})
        Nodes::AddImage(Nodes::Centered(side < 0.0f ? "EarlyEdge" : "LateEdge", strip, {side * l.size.x * 0.5f, 0.0f}, l.edgeSize),
                        colours.miss.WithAlpha(l.edgeAlpha));
    // All tick images are made here and kept in the bar's list, so the layout's tick count sets
    // how many there are. They start stacked in the middle of the strip.
    for (int i = 0; i < l.ticks; ++i)
        bar->ticks.push_back(Nodes::AddImage(Nodes::Centered("Tick" + std::to_string(i), strip, {0.0f, 0.0f}, l.tickSize), Color::White()));
    bar->perfectColor = colours.perfect;
    bar->earlyColor = colours.early;
    bar->lateColor = colours.late;
    bar->tooEarlyColor = colours.miss;
    bar->portraitScale = l.portraitScale;
}

// The box of a result panel with the attempt's hit errors and the latency proposal.
HitErrorHistogram* AddHitErrorBox(GameObject* panel, const OverlayLayout& layout) {
    const OverlayLayout::HitErrorBox& l = layout.hitErrorBox;
    const OverlayLayout::Colours& colours = layout.colours;
    const OverlayLayout::InfoBox& info = layout.infoBox;
    // The position goes both to the node and to landscapePosition, so the box can return to it
    // after a portrait placement. The two must stay equal.
    GameObject* box = Nodes::Centered("HitError", panel, l.centre, l.size);
    Nodes::AddImage(box, colours.box);
    auto* histogram = box->AddComponent<HitErrorHistogram>();
    histogram->boxObj = box;
    histogram->landscapePosition = l.centre;
    // On a portrait screen: below the prompt (level with the info box's middle) and above the info box.
    histogram->portraitTop = info.margin.y + info.size.y * 0.5f - layout.referenceSize.y * 0.5f -
                             layout.resultPanels.promptHeight * 0.5f - l.portraitGap;
    // Unlike portraitTop, which is measured from the screen's middle, this is a height above the
    // bottom edge. For example, with an info margin of 20, an info height of 200, a reference
    // height of 1080, a prompt 60 high and a gap of 10, portraitTop is 20 + 100 - 540 - 30 - 10 =
    // -460, and the clearance is 20 + 200 + 10 = 230.
    histogram->portraitBottomClearance = info.margin.y + info.size.y + l.portraitGap;
    histogram->portraitMaxScale = l.portraitMaxScale;
    Nodes::AddLocalized(Nodes::Centered("Title", box, l.title.at, l.title.size), "PL_HitErrorTitle", l.title.fontSize, TextAlignment::Center,
                        colours.hint);

    const int bins = l.columns;
    const float pitch = l.columnPitch;
    const float baseline = l.baseline;
    histogram->maxBarHeight = l.maxColumnHeight;
    for (int i = 0; i < bins; ++i) {
        // Spreads the columns evenly around the box's middle. Five columns at a pitch of 10 sit at
        // -20, -10, 0, 10 and 20; four sit at -15, -5, 5 and 15, with none in the middle.
        const float x = (static_cast<float>(i) - (bins - 1) * 0.5f) * pitch;
        // The pivot at the bottom centre keeps the column's foot on the baseline, so a change of
        // height moves just its top.
        GameObject* bar = Nodes::Node("Column" + std::to_string(i), box, Center, {0.5f, 0.0f}, {x, baseline}, {l.columnWidth, l.emptyColumnHeight});
        // The rect and the image of a column are added in the same pass, so one index finds both
        // lists' entries for it.
        histogram->bars.emplace_back(bar->GetComponent<RectTransform>());
        histogram->barImages.push_back(Nodes::AddImage(bar, colours.perfect));
    }
    Nodes::AddImage(Nodes::Centered("Baseline", box, {0.0f, baseline - l.lineBelow}, {bins * pitch, l.lineThickness}), l.lineColour);
    Nodes::AddImage(Nodes::Centered("OnTime", box, {0.0f, baseline - l.onTimeBelow}, l.onTime.size), l.onTime.colour);
    // The end captions line up with the ends of the baseline, which is one pitch wide for each
    // column: with five columns at 10 it runs from -25 to 25. This one is pivoted at its left edge
    // and the late one at its right, so both texts stay within that width.
    Nodes::AddLocalized(Nodes::Node("Early", box, Center, {0.0f, 0.5f}, {-bins * pitch * 0.5f, baseline - l.endsBelow}, l.ends.size), "PL_HitEarly",
                        l.ends.fontSize, TextAlignment::Left, colours.early);
    Nodes::AddLocalized(Nodes::Node("Late", box, Center, {1.0f, 0.5f}, {bins * pitch * 0.5f, baseline - l.endsBelow}, l.ends.size), "PL_HitLate",
                        l.ends.fontSize, TextAlignment::Right, colours.late);
    histogram->perfectColor = colours.perfect;
    histogram->earlyColor = colours.early;
    histogram->lateColor = colours.late;
    histogram->summaryText =
        Nodes::AddLocalized(Nodes::Centered("Summary", box, l.summary.at, l.summary.size), "PL_HitErrorNone", l.summary.fontSize);

    // The reason and the apply button share this parent, so the proposal can be shown or hidden as
    // one.
    GameObject* proposal = Nodes::Stretched("Proposal", box);
    histogram->proposalObj = proposal;
    histogram->proposalReasonText = Nodes::AddLocalized(Nodes::Centered("Reason", proposal, l.reason.at, l.reason.size), "", l.reason.fontSize,
                                                        TextAlignment::Center, l.reason.colour);
    GameObject* apply = Nodes::Centered("Apply", proposal, l.apply.at, l.apply.size);
    Nodes::AddImage(apply, l.apply.colour, UISprites::RoundedSquare(), true);
    auto* button = apply->AddComponent<Button>();
    histogram->proposalButton = button;
    GameObject* caption = Nodes::Stretched("Caption", apply);
    // On a stretched node the size delta is added to the parent's size, so the negated inset makes
    // the caption smaller than the button and keeps the text off its rim.
    caption->GetComponent<RectTransform>()->SetSizeDelta(-l.captionInset);
    histogram->proposalText = Nodes::AddLocalized(caption, "", l.apply.fontSize, TextAlignment::Center, colours.hint);
    // Box and proposal are switched off separately: activating the box shows the columns and the
    // summary, and the proposal needs its own activation.
    proposal->SetActive(false);
    box->SetActive(false);
    return histogram;
}

// The caption is shown as it stands, not looked up as a text key, and the success panel also
// builds the row's node name from it.
struct Row {
    const char* caption;
    Color color;
};

// A judgement row: caption on the left, count on the right.
TextLabel* AddRow(GameObject* panel, const OverlayLayout& layout, const std::string& name, float y, const std::string& caption, Color color,
                  Ref<RectTransform>& rowRect, TextLabel** captionLabel = nullptr) {
    const OverlayLayout::ResultPanels& l = layout.resultPanels;
    GameObject* row = Nodes::Centered(name, panel, {0.0f, y}, l.rowSize);
    Nodes::AddImage(row, layout.colours.row);
    // The rect goes out through the reference so that the panel can move the row. The caption
    // label is handed out on request, and the count label is the return value.
    rowRect = row->GetComponent<RectTransform>();
    TextLabel* label = Nodes::AddLabel(Nodes::Node("Caption", row, {0.0f, 0.5f}, {0.0f, 0.5f}, l.rowCaption.at, l.rowCaption.size), caption,
                                       l.rowCaption.fontSize, TextAlignment::Left, color);
    if (captionLabel) *captionLabel = label;
    GameObject* count = Nodes::Node("Count", row, {1.0f, 0.5f}, {1.0f, 0.5f}, l.rowCount.at, l.rowCount.size);
    TextLabel* countLabel = Nodes::AddLabel(count, "0", l.rowCount.fontSize, TextAlignment::Right);
    // The pop scales the count about its pivot at the right edge, so the number swells to the left
    // and stays inside the row.
    AddPop(count);
    return countLabel;
}

// The press-any-key prompt under a result panel, level with the middle of the play info box, which stays in
// view below the panel: right of the screen's middle, where the success sequence brings the hearts in front
// of the character, to near the right edge.
void AddPrompt(GameObject* panel, const OverlayLayout& layout, const std::string& name, const std::string& key, Ref<GameObject>& prompt) {
    const OverlayLayout::ResultPanels& l = layout.resultPanels;
    // Height of the info box's middle measured from the screen's middle, which the centred node
    // needs: with a margin of 20, a height of 200 and a reference height of 1080 it is 20 + 100 -
    // 540 = -420.
    const float middle = layout.infoBox.margin.y + layout.infoBox.size.y * 0.5f - layout.referenceSize.y * 0.5f;
    // promptLeft and promptRight are offsets from the screen's middle. With 100 and 900 the box is
    // centred at 500 and is 800 wide.
    GameObject* box = Nodes::Centered(name, panel, {(l.promptLeft + l.promptRight) * 0.5f, middle}, {l.promptRight - l.promptLeft, l.promptHeight});
    Nodes::AddImage(box, layout.colours.box);
    GameObject* text = Nodes::Stretched("Text", box);
    text->GetComponent<RectTransform>()->SetSizeDelta({-l.promptTextInset, 0.0f});
    Nodes::AddLocalized(text, LocalizationManager::ControlsKey(key), l.promptFontSize, TextAlignment::Center, layout.colours.hint);
    // Hands out the box rather than the text, so switching the prompt off hides its background
    // too.
    prompt = box;
}

// ---- The success panel: stars on top, the five rows below, the prompt to continue under them.
void BuildSuccessUI(GameObject* canvas, const OverlayLayout& layout) {
    const OverlayLayout::SuccessPanel& l = layout.successPanel;
    const OverlayLayout::Colours& colours = layout.colours;
    GameObject* root = Nodes::Centered("SuccessUI", canvas, {0.0f, 0.0f}, layout.referenceSize);
    auto* success = root->AddComponent<SuccessUI>();
    // The component sits on the root and the visible part on this child, so the panel can be
    // switched off while the node that carries SuccessUI stays active.
    GameObject* panel = Nodes::Stretched("Panel", root, layout.resultPanels.backdropMargin);
    Nodes::AddImage(panel, colours.dim, nullptr, true);
    success->successUIPanel = panel;

    GameObject* top = Nodes::Centered("TopBox", panel, l.top.at, l.top.size);
    Nodes::AddImage(top, colours.box);
    success->topRect = top->GetComponent<RectTransform>();
    success->greenStarSp = UISprites::Tinted(*UISprites::Star(), l.greenStar, "GreenStar");
    success->yellowStarSp = UISprites::Tinted(*UISprites::Star(), l.yellowStar, "YellowStar");
    success->grayStarSp = UISprites::Tinted(*UISprites::Star(), l.greyStar, "GrayStar");
    // Places the stars from -2 to 2 spacings around the middle of the top box. They are its
    // children and move with topRect. The grey sprite must be set before this loop, as each star
    // starts with it.
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Nodes::Centered("Star" + std::to_string(i), top, {(static_cast<float>(i) - 2.0f) * l.starSpacing, 0.0f}, l.starSize);
        success->starImages.push_back(Nodes::AddImage(star, Color::White(), success->grayStarSp));
        AddPop(star, 1.4f, 0.3f);
    }

    GameObject* penalty = Nodes::Centered("Penalty", panel, l.penalty.at, l.penalty.size);
    Nodes::AddLocalized(penalty, "PL_Penalty", l.penalty.fontSize, TextAlignment::Center, l.penalty.colour);
    success->penaltyTextObj = penalty;

    // Ends above the play info box in the bottom left corner.
    GameObject* bottom = Nodes::Centered("BottomBox", panel, l.bottom.at, l.bottom.size);
    Nodes::AddImage(bottom, colours.box);
    success->bottomRect = bottom->GetComponent<RectTransform>();

    // The order counts: it runs from the top row down, fixes the order of detectionRects and is
    // what the indices into counts below rely on. A row that is moved here needs its index changed
    // there as well.
    const std::array<Row, 5> rows{{{"Perfect", colours.perfect},
                                   {"Late", colours.late},
                                   {"Early", colours.early},
                                   {"Too Late", colours.miss},
                                   {"Too Early", colours.miss}}};
    std::array<TextLabel*, 5> counts{};
    for (size_t i = 0; i < rows.size(); ++i) {
        // An empty entry is added first so that AddRow has something to fill. The reference to it
        // is used just during that call, so it does not matter if the list moves its entries when
        // it grows later.
        success->detectionRects.emplace_back();
        counts[i] = AddRow(panel, layout, std::string("Row") + rows[i].caption, l.firstRow - static_cast<float>(i) * l.rowPitch,
                           rows[i].caption, rows[i].color, success->detectionRects.back());
    }
    success->perfectCountText = counts[0];
    success->lateCountText = counts[1];
    success->earlyCountText = counts[2];
    success->tooLateCountText = counts[3];
    success->tooEarlyCountText = counts[4];

    success->hitErrorHistogram = AddHitErrorBox(panel, layout);
    AddPrompt(panel, layout, "GoHome", "PL_GoHome", success->goHomeTextObj);
    // The defeat panel sets the same three values; change both to keep the two panels alike.
    success->velocity = 2600.0f;
    success->timeGapSmall = 0.12f;
    success->timeGapLarge = 0.4f;
}

// ---- The defeat panel: a broken heart on top, the two miss rows, the heart-rate row, the prompt to retry.
void BuildDefeatUI(GameObject* canvas, const OverlayLayout& layout) {
    const OverlayLayout::DefeatPanel& l = layout.defeatPanel;
    const OverlayLayout::Colours& colours = layout.colours;
    GameObject* root = Nodes::Centered("DefeatUI", canvas, {0.0f, 0.0f}, layout.referenceSize);
    auto* defeat = root->AddComponent<DefeatUI>();
    GameObject* panel = Nodes::Stretched("Panel", root, layout.resultPanels.backdropMargin);
    Nodes::AddImage(panel, colours.dim, nullptr, true);
    defeat->defeatUIPanel = panel;

    GameObject* top = Nodes::Centered("TopBox", panel, l.top.at, l.top.size);
    Nodes::AddImage(top, colours.box);
    // A child of the top box, so it moves with topRect.
    Nodes::AddImage(Nodes::Centered("BrokenHeart", top, {0.0f, 0.0f}, l.brokenHeart.size), l.brokenHeart.colour, UISprites::BrokenHeart());
    defeat->topRect = top->GetComponent<RectTransform>();

    GameObject* bottom = Nodes::Centered("BottomBox", panel, l.bottom.at, l.bottom.size);
    Nodes::AddImage(bottom, colours.box);
    defeat->bottomRect = bottom->GetComponent<RectTransform>();

    TextLabel* lateCaption = nullptr;
    TextLabel* earlyCaption = nullptr;
    // Entry 0 is the too-late row and entry 1 the too-early row, the same order as on the screen
    // code's calls below. Each entry must exist before the AddRow call that fills it.
    defeat->detectionRects.emplace_back();
    defeat->tooLateCountText =
        AddRow(panel, layout, "RowTooLate", l.tooLateRow, "Too Late", colours.miss, defeat->detectionRects.back(), &lateCaption);
    defeat->detectionRects.emplace_back();
    defeat->tooEarlyCountText =
        AddRow(panel, layout, "RowTooEarly", l.tooEarlyRow, "Too Early", colours.miss, defeat->detectionRects.back(), &earlyCaption);
    // These are the caption labels, which AddRow returns through its last argument; the counts are
    // stored separately above.
    defeat->tooLateDefeatText = lateCaption;
    defeat->tooEarlyDefeatText = earlyCaption;

    // The line carries the row's heart, so that the text can sit right of it and both show together.
    GameObject* line = Nodes::Centered("HeartRateLine", panel, l.heartRateLine.at, l.heartRateLine.size);
    Nodes::AddImage(line, l.heartRateLine.colour);
    Nodes::AddImage(Nodes::Node("Heart", line, {0.0f, 0.5f}, {0.0f, 0.5f}, l.heart.at, l.heart.size), Color::White(),
                    UISprites::Tinted(*UISprites::Heart(), l.heart.colour, "RateHeart"));
    defeat->heartRateLine = line;
    // Placed on the panel rather than under the line, so hiding the line does not hide this text.
    // DefeatUI gets a reference to each and has to switch both.
    GameObject* rate = Nodes::Centered("HeartRate", panel, l.heartRate.at, l.heartRate.size);
    defeat->heartRateObj = Nodes::AddLocalized(rate, "PL_HeartRate", l.heartRate.fontSize, TextAlignment::Left, l.heartRate.colour);

    defeat->hitErrorHistogram = AddHitErrorBox(panel, layout);
    AddPrompt(panel, layout, "GoRetry", "PL_GoRetry", defeat->retryTextObj);
    defeat->velocity = 2600.0f;
    defeat->timeGapSmall = 0.12f;
    defeat->timeGapLarge = 0.4f;
}

// ---- The confetti, shot from the bottom centre.
Template Piece(const std::string& name, Color color, Vector2 size, std::shared_ptr<Texture2D> sprite) {
    // The template keeps this function and runs it after Piece has returned, so everything is
    // captured by value, including shared ownership of the sprite. The piece is built without a
    // parent, which leaves its placement to whoever creates it.
    return Template(name, [name, color, size, sprite] {
        GameObject* piece = Nodes::Centered(name, nullptr, {0.0f, 0.0f}, size);
        Nodes::AddImage(piece, color, sprite);
        piece->AddComponent<UIParticle>();
        return piece;
    });
}

// A rectangle needs no sprite: it leaves the switch and returns null, and the image is then a
// plain coloured box, like the dimmed backdrops.
std::shared_ptr<Texture2D> PieceSprite(OverlayLayout::PieceShape shape) {
    switch (shape) {
    case OverlayLayout::PieceShape::Disc: return UISprites::Disc();
    case OverlayLayout::PieceShape::Star: return UISprites::Star();
    case OverlayLayout::PieceShape::Rectangle: break;
    }
    return nullptr;
}

void BuildConfetti(GameObject* canvas, const OverlayLayout& layout) {
    const OverlayLayout::Confetti& l = layout.confetti;
    GameObject* origin = Nodes::Node("UIParticleSystem", canvas, {0.5f, 0.0f}, Center, l.origin.at, l.origin.size);
    auto* system = origin->AddComponent<UIParticleSystem>();
    system->eachParticleCount = 16;
    // Makes one template for each piece in the layout, in the layout's order, so a new kind of
    // confetti needs just a new layout entry unless it has a new shape.
    for (const OverlayLayout::Piece& piece : l.pieces)
        system->particlePrefabs.push_back(Piece(piece.name, piece.colour, piece.size, PieceSprite(piece.shape)));
    system->minInitialSpeed = 2100.0f;
    system->maxInitialSpeed = 3100.0f;
    // Equal limits on both sides of zero keep the spray from leaning to one side. In each of these
    // pairs the minimum has to stay below the maximum.
    system->minAngle = -50.0f;
    system->maxAngle = 50.0f;
    system->minMass = 0.7f;
    system->maxMass = 1.3f;
    // Strong drag and light gravity: the pieces shoot up, stall near the top and drift down slowly.
    system->gravity = 520.0f;
    system->airResistance = 2.2f;
    system->offTime = 3.5f;
}

// ---- The pause menu: four picture buttons in a box over a dimmed screen. The box sits below the middle,
// between the countdown sign that hangs in the upper third of the view (a number paused mid-count stays
// readable) and the play info box.
void BuildPauseUI(GameObject* canvas, const OverlayLayout& layout) {
    const OverlayLayout::PauseMenu& l = layout.pauseMenu;
    GameObject* menu = Nodes::Stretched("PauseUI", canvas);
    Nodes::AddImage(menu, layout.colours.dim, nullptr, true);
    auto* pause = menu->AddComponent<PauseUI>();
    constexpr float s = PauseUI::pauseBoxScale;
    // Dividing by the box's scale cancels it: with a scale of 0.8, a layout width of 400 becomes
    // 500 here and shows as 400 again once scaled. The buttons inside are not divided, so their
    // sizes and spacing do shrink or grow with the box.
    GameObject* box = Nodes::Centered("PauseBox", menu, l.box.at, {l.box.size.x / s, l.box.size.y / s});
    Nodes::AddImage(box, layout.colours.box, nullptr, true);
    pause->pauseBox = box->GetTransform();

    // The click is a pointer to a member function, which lets one loop wire all the buttons to
    // different methods of the same menu.
    struct Choice {
        const char* name;
        const char* key; // the caption under the button
        std::shared_ptr<Texture2D> icon;
        Color color;
        void (PauseUI::*click)();
    };
    // Back comes first, so that the Return that follows a hasty Escape resumes rather than restarts.
    const std::array<Choice, 4> choices{{
        {"Back", "PL_Back", UISprites::PlayIcon(), l.back, &PauseUI::BackButtonClick},
        {"Retry", "PL_Retry", UISprites::RetryIcon(), l.retry, &PauseUI::RetryButtonClick},
        {"Setting", "PL_Setting", UISprites::GearIcon(), l.setting, &PauseUI::SettingButtonClick},
        {"Home", "PL_Home", UISprites::HomeIcon(), l.home, &PauseUI::HomeButtonClick},
    }};
    // The handlers capture this Ref instead of the raw pointer and test what Get returns, so a
    // click does nothing if the menu can no longer be reached.
    const Ref<PauseUI> self(pause);
    for (size_t i = 0; i < choices.size(); ++i) {
        const Choice& choice = choices[i];
        // The 1.5 is half of the last index, 3, and centres the four buttons: at a spacing of 100
        // they sit at -150, -50, 50 and 150. It has to change with the number of choices.
        GameObject* option = Nodes::Centered(choice.name, box, {(static_cast<float>(i) - 1.5f) * l.choiceSpacing, l.choiceY}, l.choiceSize);
        Nodes::AddImage(option, choice.color, UISprites::RoundedSquare(), true);
        Nodes::AddImage(Nodes::Centered("Icon", option, {0.0f, 0.0f}, l.iconSize), Color::White(), choice.icon);
        Nodes::AddLocalized(Nodes::Centered("Caption", option, l.caption.at, l.caption.size), choice.key, l.caption.fontSize);
        auto* button = option->AddComponent<Button>();
        // The member pointer is copied into the handler because choice refers to an array that is
        // gone once this function returns.
        button->OnClick().Add([self, click = choice.click] {
            if (PauseUI* menuNow = self.Get()) (menuNow->*click)();
        });
        // Keeps the order of choices, so index 0 is Back and index 3 is Home.
        pause->optionsTrans.emplace_back(option->GetTransform());
    }
    // Created after the box and beside it, not inside it, so the frame is drawn over the buttons
    // and does not take on the box's scale.
    GameObject* selector = Nodes::Stretched("Selector", menu, l.selectorMargin);
    Nodes::AddImage(selector, l.selectorColour, UISprites::Frame());
    pause->selector = selector->GetTransform();
    menu->SetActive(false);
}

} // namespace

void UICanvasTemplate::Register() {
    // Read once at registration and shared with the callback, so every canvas built from this
    // template uses the same values, and the layout lives as long as the callback does.
    const auto layout = std::make_shared<const OverlayLayout>(OverlayLayout::Read());
    Resources::RegisterTemplate(UIManager::templatePath, [layout] {
        GameObject* root = GameObject::Create("UICanvas");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetReferenceResolution(layout->referenceSize);
        // The whole reference rectangle stays on the screen in portrait too; a landscape screen matches
        // its height.
        canvas->SetMatchMode(Canvas::ScreenMatchMode::Expand);
        canvas->SetSortingOrder(100);
        auto* manager = root->AddComponent<UIManager>();

        BuildMissFlash(root, manager, *layout); // under the box, so that the box stays legible in a flash
        BuildPlayInfoBox(root, *layout);
        BuildHitErrorBar(root, *layout);
        BuildHint(root, manager, *layout);
        BuildPauseButton(root, manager, *layout);
        // The result panels come after the info box and the hit-error bar and so cover them with
        // their backdrop; confetti, pause menu and settings follow and are drawn above the panels.
        BuildSuccessUI(root, *layout);
        BuildDefeatUI(root, *layout);
        BuildConfetti(root, *layout);
        BuildPauseUI(root, *layout);
        SettingScreenTemplate::Build(root);

        // Added last so that it covers everything else on this canvas. It starts inactive and
        // fully transparent, so a fade has to activate it and raise its alpha as well.
        GameObject* fade = Nodes::Stretched("FadePanel", root);
        Nodes::AddImage(fade, Color::Black().WithAlpha(0.0f), nullptr, true);
        fade->SetActive(false);
        manager->fadePanel = fade;
        return root;
    });
}

} // namespace orbeat
