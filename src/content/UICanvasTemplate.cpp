#include "content/UICanvasTemplate.h"

#include "content/CanvasNodes.h"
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
#include <string>

namespace orbeat {

using namespace engine;

namespace {

constexpr Vector2 Center = CanvasNodes::center;
// The rectangle the overlay is laid out in; the canvas fits it whole on any screen.
constexpr Vector2 ReferenceSize{1920.0f, 1080.0f};
constexpr Color BoxColor{0.06f, 0.08f, 0.15f, 0.92f};
constexpr Color RowColor{0.15f, 0.19f, 0.31f, 1.0f};
constexpr Color DimColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color HintColor{1.0f, 0.93f, 0.55f, 1.0f};

// The play info box in the bottom left corner, canvas units from that corner.
constexpr Vector2 InfoBoxMargin{28.0f, 28.0f};
constexpr Vector2 InfoBoxSize{780.0f, 214.0f};
// Colours of the judgements, in the result rows, the hit-error bar's ticks and the histogram's columns.
constexpr Color PerfectColor{0.45f, 1.0f, 0.55f, 1.0f};
constexpr Color LateColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Color EarlyColor{0.5f, 0.8f, 1.0f, 1.0f};
constexpr Color MissColor{1.0f, 0.45f, 0.4f, 1.0f};
// The hit-error bar: bottom right, level with the play info box and clear of the path above it.
constexpr Vector2 HitErrorBarMargin{40.0f, 64.0f};
constexpr Vector2 HitErrorBarSize{560.0f, 12.0f};
// The result panels' hit-error box stands right of the panel's column; on a portrait screen, larger, between
// the prompt and the play info box, where the screen's extra height leaves room.
constexpr Vector2 HitErrorBoxCentre{730.0f, -50.0f};
constexpr float HitErrorBoxPortraitMaxScale = 1.7f;
constexpr Vector2 HitErrorBoxSize{400.0f, 400.0f};
// A result panel's dimmed backdrop reaches this far past the reference rectangle on every side, so that it
// dims a screen much taller or wider than the reference edge to edge.
constexpr float BackdropMargin = 3000.0f;

using Nodes = CanvasNodes;

// Swells to peak times its size and settles back over length seconds.
AnimationClip PopClip(float peak, float length) {
    return {"Pop", length, WrapMode::Once, [peak, length](Transform& node, float time) {
                const float s = 1.0f + (peak - 1.0f) * std::sin(std::clamp(time / length, 0.0f, 1.0f) * 3.14159265f);
                node.SetLocalScale({s, s, 1.0f});
            }};
}

ClipPlayer* AddPop(GameObject* object, float peak = 1.35f, float length = 0.25f) {
    auto* clip = object->AddComponent<ClipPlayer>();
    clip->AddClip(PopClip(peak, length));
    return clip;
}

// ---- The play info box: bottom left, out of the way of the hint at the top.
void BuildPlayInfoBox(GameObject* canvas) {
    GameObject* box = Nodes::Node("PlayInfoBox", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, InfoBoxMargin, InfoBoxSize);
    Nodes::AddImage(box, {0.04f, 0.05f, 0.1f, 0.6f});
    // On a screen held upright the box grows from its corner, so that its texts read as large as in landscape.
    box->AddComponent<PortraitTextScale>();
    auto* info = box->AddComponent<PlayInfoBox>();
    const Vector2 topLeft{0.0f, 1.0f};

    info->stageOrTutorialText = Nodes::AddLocalized(Nodes::Node("TrackKind", box, topLeft, topLeft, {26.0f, -16.0f}, {156.0f, 56.0f}),
                                             "PL_Stage", 42.0f, TextAlignment::Left, HintColor);
    info->stageNumberText =
        Nodes::AddLabel(Nodes::Node("TrackNumber", box, topLeft, topLeft, {188.0f, -16.0f}, {76.0f, 56.0f}), "1", 42.0f, TextAlignment::Left, HintColor);
    info->songNameText = Nodes::AddLabel(Nodes::Node("SongName", box, topLeft, topLeft, {268.0f, -16.0f}, {488.0f, 56.0f}), "", 38.0f,
                                  TextAlignment::Left);

    info->speedText = Nodes::AddLocalized(Nodes::Node("Speed", box, topLeft, topLeft, {26.0f, -78.0f}, {220.0f, 42.0f}), "CO_Speed", 30.0f,
                                   TextAlignment::Left);
    info->monsterFreqText = Nodes::AddLocalized(Nodes::Node("MonsterFreq", box, topLeft, topLeft, {254.0f, -78.0f}, {300.0f, 42.0f}),
                                         "SE_Monster0", 30.0f, TextAlignment::Left);
    GameObject* counter = Nodes::Node("Counter", box, topLeft, topLeft, {560.0f, -78.0f}, {196.0f, 42.0f});
    // Pivoted at its right edge, so that the count's pop grows away from the slash.
    GameObject* current = Nodes::Node("CurrentNote", counter, {0.0f, 0.5f}, {1.0f, 0.5f}, {84.0f, 0.0f}, {84.0f, 42.0f});
    info->currentNoteText = Nodes::AddLabel(current, "0", 32.0f, TextAlignment::Right);
    info->noteCountUpAnim = AddPop(current, 1.25f, 0.12f);
    Nodes::AddLabel(Nodes::Node("Slash", counter, {0.0f, 0.5f}, {0.0f, 0.5f}, {88.0f, 0.0f}, {24.0f, 42.0f}), "/", 32.0f);
    info->totalNoteText = Nodes::AddLabel(Nodes::Node("TotalNote", counter, {0.0f, 0.5f}, {0.0f, 0.5f}, {112.0f, 0.0f}, {84.0f, 42.0f}), "0", 32.0f,
                                   TextAlignment::Left, {0.75f, 0.8f, 0.9f, 1.0f});

    info->normalModeSp = UISprites::Tinted(*UISprites::Heart(), {1.0f, 0.4f, 0.5f, 1.0f}, "NormalMode");
    info->threeStarModeSp = UISprites::Tinted(*UISprites::Star(), {0.4f, 1.0f, 0.5f, 1.0f}, "ThreeStarMode");
    info->fourStarModeSp = UISprites::Tinted(*UISprites::Star(), {1.0f, 0.86f, 0.25f, 1.0f}, "FourStarMode");
    info->perfectModeSp = UISprites::Tinted(*UISprites::Disc(), {0.75f, 0.55f, 1.0f, 1.0f}, "PerfectMode");
    GameObject* modeIcon = Nodes::Node("ModeImage", box, topLeft, topLeft, {26.0f, -128.0f}, {40.0f, 40.0f});
    info->modeImage = Nodes::AddImage(modeIcon, Color::White(), info->normalModeSp);
    info->modeText = Nodes::AddLocalized(Nodes::Node("Mode", box, topLeft, topLeft, {76.0f, -126.0f}, {680.0f, 44.0f}), "SE_Mode0", 28.0f,
                                  TextAlignment::Left);

    GameObject* outer = Nodes::Node("NoteProgressBarOuter", box, {0.0f, 0.0f}, {0.0f, 0.0f}, {26.0f, 22.0f}, {728.0f, 22.0f});
    Nodes::AddImage(outer, {0.0f, 0.0f, 0.0f, 0.55f});
    info->noteProgressBarOuterRect = outer->GetComponent<RectTransform>();
    GameObject* bar = Nodes::Node("NoteProgressBar", outer, {0.0f, 0.5f}, {0.0f, 0.5f}, {4.0f, 0.0f}, {0.0f, 14.0f});
    Nodes::AddImage(bar, {0.45f, 0.85f, 1.0f, 1.0f});
    info->noteProgressBarRect = bar->GetComponent<RectTransform>();
}

// ---- The miss flash: red edges that fade out.
void BuildMissFlash(GameObject* canvas, UIManager* manager) {
    GameObject* flash = Nodes::Stretched("MissAnimation", canvas);
    Nodes::AddImage(Nodes::Stretched("Edges", flash), Color::White().WithAlpha(0.0f), UISprites::Vignette());
    auto* clip = flash->AddComponent<ClipPlayer>();
    constexpr float length = 0.45f;
    clip->AddClip({"Miss", length, WrapMode::Once, [](Transform& node, float time) {
                       const float a = 0.8f * (1.0f - std::clamp(time / length, 0.0f, 1.0f));
                       for (Image* image : node.GetGameObject()->GetComponentsInChildren<Image>(true))
                           image->SetColor({1.0f, 0.12f, 0.12f, a});
                   }});
    manager->missAnimation = clip;
}

// ---- The hint text, at the top or the bottom of the screen.
void BuildHint(GameObject* canvas, UIManager* manager) {
    GameObject* area = Nodes::Centered("AdditionalTextArea", canvas, {0.0f, 0.0f}, ReferenceSize);
    manager->additionalTextArea = area->GetComponent<RectTransform>();
    GameObject* hint = Nodes::Centered("AdditionalText", area, {0.0f, UIManager::additionalTextHeight}, {1500.0f, 96.0f});
    Nodes::AddImage(hint, {0.0f, 0.0f, 0.0f, 0.5f});
    // Small enough that the longest hint keeps some room at both ends of the bar.
    manager->additionalText = Nodes::AddLocalized(hint, "", 32.0f);
    hint->GetComponent<TextLabel>()->SetColor(HintColor.r, HintColor.g, HintColor.b, 1.0f);
    auto* clip = hint->AddComponent<ClipPlayer>();
    clip->AddClip({"Appear", 0.3f, WrapMode::Once, [](Transform& node, float time) {
                       const float t = std::clamp(time / 0.3f, 0.0f, 1.0f);
                       const float s = 0.85f + 0.15f * t + 0.08f * std::sin(t * 3.14159265f);
                       node.SetLocalScale({s, s, 1.0f});
                   }});
    hint->SetActive(false);
}

// ---- The pause button, top right.
void BuildPauseButton(GameObject* canvas, UIManager* manager) {
    GameObject* object = Nodes::Node("PauseButton", canvas, {1.0f, 1.0f}, {1.0f, 1.0f}, {-28.0f, -28.0f},
                              {UIManager::pauseButtonSize, UIManager::pauseButtonSize});
    Nodes::AddImage(object, {0.0f, 0.0f, 0.0f, 0.45f}, UISprites::Disc(), true);
    Nodes::AddImage(Nodes::Centered("Icon", object, {0.0f, 0.0f}, {64.0f, 64.0f}), Color::White(), UISprites::PauseIcon());
    auto* button = object->AddComponent<Button>();
    button->OnClick().Add([] {
        if (UIManager* ui = UIManager::InsOnDestroy()) ui->PauseButtonClick();
    });
    manager->pauseButton = object;
}

// ---- The hit-error bar over a play: early left, late right, the Perfect window lit in the middle.
void BuildHitErrorBar(GameObject* canvas) {
    GameObject* root = Nodes::Node("HitErrorBar", canvas, {1.0f, 0.0f}, {1.0f, 0.0f}, {-HitErrorBarMargin.x, HitErrorBarMargin.y},
                                   {HitErrorBarSize.x, 40.0f});
    auto* bar = root->AddComponent<HitErrorBar>();
    GameObject* strip = Nodes::Centered("Bar", root, {0.0f, 0.0f}, HitErrorBarSize);
    Nodes::AddImage(strip, {0.0f, 0.0f, 0.0f, 0.45f});
    bar->barObj = strip;
    bar->barRect = strip->GetComponent<RectTransform>();
    GameObject* zone = Nodes::Centered("PerfectZone", strip, {0.0f, 0.0f}, {HitErrorBarSize.x * 0.5f, HitErrorBarSize.y});
    Nodes::AddImage(zone, PerfectColor.WithAlpha(0.25f));
    bar->perfectZone = zone->GetComponent<RectTransform>();
    Nodes::AddImage(Nodes::Centered("Centre", strip, {0.0f, 0.0f}, {3.0f, 30.0f}), Color::White().WithAlpha(0.8f));
    for (const float side : {-1.0f, 1.0f})
        Nodes::AddImage(Nodes::Centered(side < 0.0f ? "EarlyEdge" : "LateEdge", strip, {side * HitErrorBarSize.x * 0.5f, 0.0f}, {3.0f, 20.0f}),
                        MissColor.WithAlpha(0.8f));
    for (int i = 0; i < 24; ++i)
        bar->ticks.push_back(Nodes::AddImage(Nodes::Centered("Tick" + std::to_string(i), strip, {0.0f, 0.0f}, {5.0f, 28.0f}), Color::White()));
    bar->perfectColor = PerfectColor;
    bar->earlyColor = EarlyColor;
    bar->lateColor = LateColor;
    bar->tooEarlyColor = MissColor;
    bar->portraitScale = 1.8f;
}

// The box of a result panel with the attempt's hit errors and the latency proposal.
HitErrorHistogram* AddHitErrorBox(GameObject* panel) {
    GameObject* box = Nodes::Centered("HitError", panel, HitErrorBoxCentre, HitErrorBoxSize);
    Nodes::AddImage(box, BoxColor);
    auto* histogram = box->AddComponent<HitErrorHistogram>();
    histogram->boxObj = box;
    histogram->landscapePosition = HitErrorBoxCentre;
    histogram->portraitTop = InfoBoxMargin.y + InfoBoxSize.y * 0.5f - ReferenceSize.y * 0.5f - 38.0f - 40.0f;
    histogram->portraitBottomClearance = InfoBoxMargin.y + InfoBoxSize.y + 40.0f;
    histogram->portraitMaxScale = HitErrorBoxPortraitMaxScale;
    Nodes::AddLocalized(Nodes::Centered("Title", box, {0.0f, 164.0f}, {360.0f, 44.0f}), "PL_HitErrorTitle", 34.0f, TextAlignment::Center, HintColor);

    constexpr int bins = 15;
    constexpr float column = 22.0f;
    constexpr float pitch = 24.0f;
    constexpr float baseline = -14.0f;
    histogram->maxBarHeight = 120.0f;
    for (int i = 0; i < bins; ++i) {
        const float x = (static_cast<float>(i) - (bins - 1) * 0.5f) * pitch;
        GameObject* bar = Nodes::Node("Column" + std::to_string(i), box, Center, {0.5f, 0.0f}, {x, baseline}, {column, 3.0f});
        histogram->bars.emplace_back(bar->GetComponent<RectTransform>());
        histogram->barImages.push_back(Nodes::AddImage(bar, PerfectColor));
    }
    Nodes::AddImage(Nodes::Centered("Baseline", box, {0.0f, baseline - 2.0f}, {bins * pitch, 3.0f}), Color::White().WithAlpha(0.5f));
    Nodes::AddImage(Nodes::Centered("OnTime", box, {0.0f, baseline - 10.0f}, {3.0f, 14.0f}), Color::White().WithAlpha(0.8f));
    Nodes::AddLocalized(Nodes::Node("Early", box, Center, {0.0f, 0.5f}, {-bins * pitch * 0.5f, baseline - 28.0f}, {160.0f, 30.0f}), "PL_HitEarly",
                        24.0f, TextAlignment::Left, EarlyColor);
    Nodes::AddLocalized(Nodes::Node("Late", box, Center, {1.0f, 0.5f}, {bins * pitch * 0.5f, baseline - 28.0f}, {160.0f, 30.0f}), "PL_HitLate",
                        24.0f, TextAlignment::Right, LateColor);
    histogram->perfectColor = PerfectColor;
    histogram->earlyColor = EarlyColor;
    histogram->lateColor = LateColor;
    histogram->summaryText = Nodes::AddLocalized(Nodes::Centered("Summary", box, {0.0f, -82.0f}, {376.0f, 40.0f}), "PL_HitErrorNone", 28.0f);

    GameObject* proposal = Nodes::Stretched("Proposal", box);
    histogram->proposalObj = proposal;
    histogram->proposalReasonText = Nodes::AddLocalized(Nodes::Centered("Reason", proposal, {0.0f, -122.0f}, {376.0f, 32.0f}), "", 24.0f,
                                                        TextAlignment::Center, {0.75f, 0.8f, 0.9f, 1.0f});
    GameObject* apply = Nodes::Centered("Apply", proposal, {0.0f, -166.0f}, {376.0f, 50.0f});
    Nodes::AddImage(apply, {0.22f, 0.3f, 0.5f, 1.0f}, UISprites::RoundedSquare(), true);
    auto* button = apply->AddComponent<Button>();
    histogram->proposalButton = button;
    GameObject* caption = Nodes::Stretched("Caption", apply);
    caption->GetComponent<RectTransform>()->SetSizeDelta({-20.0f, -8.0f});
    histogram->proposalText = Nodes::AddLocalized(caption, "", 26.0f, TextAlignment::Center, HintColor);
    proposal->SetActive(false);
    box->SetActive(false);
    return histogram;
}

struct Row {
    const char* caption;
    Color color;
};

// A judgement row: caption on the left, count on the right.
TextLabel* AddRow(GameObject* panel, const std::string& name, float y, const std::string& caption, Color color,
                  Ref<RectTransform>& rowRect, TextLabel** captionLabel = nullptr) {
    GameObject* row = Nodes::Centered(name, panel, {0.0f, y}, {820.0f, 78.0f});
    Nodes::AddImage(row, RowColor);
    rowRect = row->GetComponent<RectTransform>();
    TextLabel* label = Nodes::AddLabel(Nodes::Node("Caption", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {36.0f, 0.0f}, {480.0f, 60.0f}), caption, 42.0f,
                                TextAlignment::Left, color);
    if (captionLabel) *captionLabel = label;
    GameObject* count = Nodes::Node("Count", row, {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {220.0f, 64.0f});
    TextLabel* countLabel = Nodes::AddLabel(count, "0", 48.0f, TextAlignment::Right);
    AddPop(count);
    return countLabel;
}

// The press-any-key prompt under a result panel, level with the middle of the play info box, which stays in
// view below the panel: right of the screen's middle, where the success sequence brings the hearts in front
// of the character, to near the right edge.
void AddPrompt(GameObject* panel, const std::string& name, const std::string& key, Ref<GameObject>& prompt) {
    constexpr float columnRight = 920.0f;
    constexpr float left = 200.0f; // clear of the hearts
    constexpr float middle = InfoBoxMargin.y + InfoBoxSize.y * 0.5f - ReferenceSize.y * 0.5f;
    GameObject* box = Nodes::Centered(name, panel, {(left + columnRight) * 0.5f, middle}, {columnRight - left, 76.0f});
    Nodes::AddImage(box, BoxColor);
    GameObject* text = Nodes::Stretched("Text", box);
    text->GetComponent<RectTransform>()->SetSizeDelta({-40.0f, 0.0f});
    Nodes::AddLocalized(text, LocalizationManager::ControlsKey(key), 36.0f, TextAlignment::Center, HintColor);
    prompt = box;
}

// ---- The success panel: stars on top, the five rows below, the prompt to continue under them.
void BuildSuccessUI(GameObject* canvas) {
    GameObject* root = Nodes::Centered("SuccessUI", canvas, {0.0f, 0.0f}, ReferenceSize);
    auto* success = root->AddComponent<SuccessUI>();
    GameObject* panel = Nodes::Stretched("Panel", root, BackdropMargin);
    Nodes::AddImage(panel, DimColor, nullptr, true);
    success->successUIPanel = panel;

    GameObject* top = Nodes::Centered("TopBox", panel, {0.0f, 350.0f}, {1000.0f, 190.0f});
    Nodes::AddImage(top, BoxColor);
    success->topRect = top->GetComponent<RectTransform>();
    success->greenStarSp = UISprites::Tinted(*UISprites::Star(), {0.4f, 1.0f, 0.5f, 1.0f}, "GreenStar");
    success->yellowStarSp = UISprites::Tinted(*UISprites::Star(), {1.0f, 0.86f, 0.25f, 1.0f}, "YellowStar");
    success->grayStarSp = UISprites::Tinted(*UISprites::Star(), {0.35f, 0.37f, 0.45f, 1.0f}, "GrayStar");
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Nodes::Centered("Star" + std::to_string(i), top, {(static_cast<float>(i) - 2.0f) * 180.0f, 0.0f}, {150.0f, 150.0f});
        success->starImages.push_back(Nodes::AddImage(star, Color::White(), success->grayStarSp));
        AddPop(star, 1.4f, 0.3f);
    }

    GameObject* penalty = Nodes::Centered("Penalty", panel, {0.0f, 226.0f}, {1000.0f, 48.0f});
    Nodes::AddLocalized(penalty, "PL_Penalty", 32.0f, TextAlignment::Center, {1.0f, 0.62f, 0.35f, 1.0f});
    success->penaltyTextObj = penalty;

    // Ends above the play info box in the bottom left corner.
    GameObject* bottom = Nodes::Centered("BottomBox", panel, {0.0f, -50.0f}, {1000.0f, 480.0f});
    Nodes::AddImage(bottom, BoxColor);
    success->bottomRect = bottom->GetComponent<RectTransform>();

    const std::array<Row, 5> rows{{{"Perfect", PerfectColor},
                                   {"Late", LateColor},
                                   {"Early", EarlyColor},
                                   {"Too Late", MissColor},
                                   {"Too Early", MissColor}}};
    std::array<TextLabel*, 5> counts{};
    for (size_t i = 0; i < rows.size(); ++i) {
        success->detectionRects.emplace_back();
        counts[i] = AddRow(panel, std::string("Row") + rows[i].caption, 128.0f - static_cast<float>(i) * 92.0f, rows[i].caption,
                           rows[i].color, success->detectionRects.back());
    }
    success->perfectCountText = counts[0];
    success->lateCountText = counts[1];
    success->earlyCountText = counts[2];
    success->tooLateCountText = counts[3];
    success->tooEarlyCountText = counts[4];

    success->hitErrorHistogram = AddHitErrorBox(panel);
    AddPrompt(panel, "GoHome", "PL_GoHome", success->goHomeTextObj);
    success->velocity = 2600.0f;
    success->timeGapSmall = 0.12f;
    success->timeGapLarge = 0.4f;
}

// ---- The defeat panel: a broken heart on top, the two miss rows, the heart-rate row, the prompt to retry.
void BuildDefeatUI(GameObject* canvas) {
    GameObject* root = Nodes::Centered("DefeatUI", canvas, {0.0f, 0.0f}, ReferenceSize);
    auto* defeat = root->AddComponent<DefeatUI>();
    GameObject* panel = Nodes::Stretched("Panel", root, BackdropMargin);
    Nodes::AddImage(panel, DimColor, nullptr, true);
    defeat->defeatUIPanel = panel;

    GameObject* top = Nodes::Centered("TopBox", panel, {0.0f, 300.0f}, {1000.0f, 190.0f});
    Nodes::AddImage(top, BoxColor);
    Nodes::AddImage(Nodes::Centered("BrokenHeart", top, {0.0f, 0.0f}, {150.0f, 150.0f}), {0.85f, 0.25f, 0.3f, 1.0f}, UISprites::BrokenHeart());
    defeat->topRect = top->GetComponent<RectTransform>();

    GameObject* bottom = Nodes::Centered("BottomBox", panel, {0.0f, -20.0f}, {1000.0f, 400.0f});
    Nodes::AddImage(bottom, BoxColor);
    defeat->bottomRect = bottom->GetComponent<RectTransform>();

    TextLabel* lateCaption = nullptr;
    TextLabel* earlyCaption = nullptr;
    defeat->detectionRects.emplace_back();
    defeat->tooLateCountText =
        AddRow(panel, "RowTooLate", 110.0f, "Too Late", {1.0f, 0.45f, 0.4f, 1.0f}, defeat->detectionRects.back(), &lateCaption);
    defeat->detectionRects.emplace_back();
    defeat->tooEarlyCountText =
        AddRow(panel, "RowTooEarly", 18.0f, "Too Early", {1.0f, 0.45f, 0.4f, 1.0f}, defeat->detectionRects.back(), &earlyCaption);
    defeat->tooLateDefeatText = lateCaption;
    defeat->tooEarlyDefeatText = earlyCaption;

    // The line carries the row's heart, so that the text can sit right of it and both show together.
    GameObject* line = Nodes::Centered("HeartRateLine", panel, {0.0f, -58.0f}, {820.0f, 4.0f});
    Nodes::AddImage(line, {1.0f, 0.5f, 0.6f, 0.7f});
    Nodes::AddImage(Nodes::Node("Heart", line, {0.0f, 0.5f}, {0.0f, 0.5f}, {6.0f, -72.0f}, {52.0f, 52.0f}), Color::White(),
             UISprites::Tinted(*UISprites::Heart(), {1.0f, 0.4f, 0.5f, 1.0f}, "RateHeart"));
    defeat->heartRateLine = line;
    GameObject* rate = Nodes::Centered("HeartRate", panel, {36.0f, -130.0f}, {748.0f, 60.0f});
    defeat->heartRateObj = Nodes::AddLocalized(rate, "PL_HeartRate", 36.0f, TextAlignment::Left, {1.0f, 0.82f, 0.86f, 1.0f});

    defeat->hitErrorHistogram = AddHitErrorBox(panel);
    AddPrompt(panel, "GoRetry", "PL_GoRetry", defeat->retryTextObj);
    defeat->velocity = 2600.0f;
    defeat->timeGapSmall = 0.12f;
    defeat->timeGapLarge = 0.4f;
}

// ---- The confetti, shot from the bottom centre.
Template Piece(const std::string& name, Color color, Vector2 size, std::shared_ptr<Texture2D> sprite) {
    return Template(name, [name, color, size, sprite] {
        GameObject* piece = Nodes::Centered(name, nullptr, {0.0f, 0.0f}, size);
        Nodes::AddImage(piece, color, sprite);
        piece->AddComponent<UIParticle>();
        return piece;
    });
}

void BuildConfetti(GameObject* canvas) {
    GameObject* origin = Nodes::Node("UIParticleSystem", canvas, {0.5f, 0.0f}, Center, {0.0f, -20.0f}, {10.0f, 10.0f});
    auto* system = origin->AddComponent<UIParticleSystem>();
    system->eachParticleCount = 16;
    system->particlePrefabs = {
        Piece("ConfettiPink", {1.0f, 0.4f, 0.65f, 1.0f}, {18.0f, 30.0f}, nullptr),
        Piece("ConfettiYellow", {1.0f, 0.86f, 0.3f, 1.0f}, {26.0f, 16.0f}, nullptr),
        Piece("ConfettiCyan", {0.35f, 0.9f, 1.0f, 1.0f}, {16.0f, 26.0f}, nullptr),
        Piece("ConfettiGreen", {0.5f, 1.0f, 0.5f, 1.0f}, {22.0f, 22.0f}, UISprites::Disc()),
        Piece("ConfettiStar", {1.0f, 0.95f, 0.6f, 1.0f}, {34.0f, 34.0f}, UISprites::Star()),
    };
    system->minInitialSpeed = 2100.0f;
    system->maxInitialSpeed = 3100.0f;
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
void BuildPauseUI(GameObject* canvas) {
    GameObject* menu = Nodes::Stretched("PauseUI", canvas);
    Nodes::AddImage(menu, DimColor, nullptr, true);
    auto* pause = menu->AddComponent<PauseUI>();
    constexpr float s = PauseUI::pauseBoxScale;
    GameObject* box = Nodes::Centered("PauseBox", menu, {0.0f, -112.0f}, {1000.0f / s, 300.0f / s});
    Nodes::AddImage(box, BoxColor, nullptr, true);
    pause->pauseBox = box->GetTransform();

    struct Choice {
        const char* name;
        const char* key; // the caption under the button
        std::shared_ptr<Texture2D> icon;
        Color color;
        void (PauseUI::*click)();
    };
    // Back comes first, so that the Return that follows a hasty Escape resumes rather than restarts.
    const std::array<Choice, 4> choices{{
        {"Back", "PL_Back", UISprites::PlayIcon(), {0.3f, 0.7f, 0.45f, 1.0f}, &PauseUI::BackButtonClick},
        {"Retry", "PL_Retry", UISprites::RetryIcon(), {0.9f, 0.6f, 0.25f, 1.0f}, &PauseUI::RetryButtonClick},
        {"Setting", "PL_Setting", UISprites::GearIcon(), {0.4f, 0.55f, 0.85f, 1.0f}, &PauseUI::SettingButtonClick},
        {"Home", "PL_Home", UISprites::HomeIcon(), {0.75f, 0.4f, 0.7f, 1.0f}, &PauseUI::HomeButtonClick},
    }};
    const Ref<PauseUI> self(pause);
    for (size_t i = 0; i < choices.size(); ++i) {
        const Choice& choice = choices[i];
        GameObject* option = Nodes::Centered(choice.name, box, {(static_cast<float>(i) - 1.5f) * 165.0f, 20.0f}, {136.0f, 136.0f});
        Nodes::AddImage(option, choice.color, UISprites::RoundedSquare(), true);
        Nodes::AddImage(Nodes::Centered("Icon", option, {0.0f, 0.0f}, {84.0f, 84.0f}), Color::White(), choice.icon);
        Nodes::AddLocalized(Nodes::Centered("Caption", option, {0.0f, -104.0f}, {160.0f, 36.0f}), choice.key, 26.0f); // clear of the selector frame
        auto* button = option->AddComponent<Button>();
        button->OnClick().Add([self, click = choice.click] {
            if (PauseUI* menuNow = self.Get()) (menuNow->*click)();
        });
        pause->optionsTrans.emplace_back(option->GetTransform());
    }
    GameObject* selector = Nodes::Stretched("Selector", menu, 14.0f);
    Nodes::AddImage(selector, {1.0f, 0.93f, 0.55f, 1.0f}, UISprites::Frame());
    pause->selector = selector->GetTransform();
    menu->SetActive(false);
}

} // namespace

void UICanvasTemplate::Register() {
    Resources::RegisterTemplate(UIManager::templatePath, [] {
        GameObject* root = GameObject::Create("UICanvas");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetReferenceResolution(ReferenceSize);
        // The whole reference rectangle stays on the screen in portrait too; a landscape screen matches
        // its height.
        canvas->SetMatchMode(Canvas::ScreenMatchMode::Expand);
        canvas->SetSortingOrder(100);
        auto* manager = root->AddComponent<UIManager>();

        BuildMissFlash(root, manager); // under the box, so that the box stays legible in a flash
        BuildPlayInfoBox(root);
        BuildHitErrorBar(root);
        BuildHint(root, manager);
        BuildPauseButton(root, manager);
        BuildSuccessUI(root);
        BuildDefeatUI(root);
        BuildConfetti(root);
        BuildPauseUI(root);
        SettingScreenTemplate::Build(root);

        GameObject* fade = Nodes::Stretched("FadePanel", root);
        Nodes::AddImage(fade, Color::Black().WithAlpha(0.0f), nullptr, true);
        fade->SetActive(false);
        manager->fadePanel = fade;
        return root;
    });
}

} // namespace orbeat
