/*
 * Builds the settings screen as a tree of canvas nodes and wires each button to one
 * SettingUIManager. Build makes the dimmed root, the manager and the box, then the tab row, then
 * three panels that fill the same box; each panel's builder stacks its rows with a RowCursor of
 * its own. While they build, the helpers fill in the manager's fields: the lists of rows per tab
 * and the texts, boxes and images it works on later. Click handlers hold Refs rather than raw
 * pointers and look their target up at each click, so a click after the target is gone does
 * nothing. The tab row has to be built before the panels, because each panel's list starts with
 * it.
 */
#include "content/SettingScreenTemplate.h"

#include "content/ArrowSprites.h"
#include "content/CanvasNodes.h"
#include "content/UISprites.h"
#include "settings/OptionBox.h"
#include "persistence/SettingManager.h"
#include "settings/SettingUIManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace orbeat {

using namespace engine;
using Nodes = CanvasNodes;

namespace {

constexpr Color DimColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color BoxColor{0.06f, 0.08f, 0.15f, 0.95f};
constexpr Color RowColor{0.13f, 0.16f, 0.27f, 1.0f};
constexpr Color ButtonColor{0.22f, 0.3f, 0.5f, 1.0f};
constexpr Color CaptionColor{0.86f, 0.89f, 0.96f, 1.0f};
constexpr Color DescriptionColor{0.62f, 0.68f, 0.8f, 1.0f};
constexpr Color SelectorColor{1.0f, 0.93f, 0.55f, 1.0f};

// The General tab is the tallest and sets the limit: five tall rows, five plain ones and nine gaps
// take 5 * 94 + 5 * 72 + 9 * 4 = 866 units, so from FirstRowTop its last row ends at 388 - 866 =
// -478. The box's lower edge is at -505, so one more row of either height would run out of it.
constexpr Vector2 BoxSize{1560.0f, 1010.0f};
constexpr float RowWidth = 1480.0f;
constexpr float RowHeight = 72.0f;
// A row with a description line under its value.
constexpr float TallRowHeight = 94.0f;
constexpr float RowGap = 4.0f;
constexpr float TabRowY = 440.0f;
// The tab row is 84 units high about TabRowY, so it ends at 440 - 42 = 398, and the first row
// starts 10 units below that.
constexpr float FirstRowTop = 388.0f;
constexpr float CaptionFontSize = 34.0f;
constexpr float ValueFontSize = 34.0f;
constexpr float DescriptionFontSize = 24.0f;
// The value control, from the row's centre: previous arrow, value, next arrow; extras stand right of it.
constexpr float PreviousX = 60.0f;
// Counted from the row's centre, the value spans 110 to 430, between arrows 60 wide that cover 30
// to 90 and 450 to 510. An extra covers 530 to 730 and the row ends at 740, so widening any of
// these means moving its neighbours.
constexpr float ValueX = 270.0f;
constexpr float ValueWidth = 320.0f;
constexpr float NextX = 480.0f;
constexpr float ExtraX = 630.0f;
constexpr float ExtraWidth = 200.0f;

using Screen = Ref<SettingUIManager>;

// Calls action on the screen when button is clicked, while the screen lives.
void Bind(Button* button, const Screen& screen, std::function<void(SettingUIManager&)> action) {
    // The handler keeps copies of the Ref and the action, since it runs long after the builder
    // that made them has returned.
    button->OnClick().Add([screen, action = std::move(action)] {
        if (SettingUIManager* now = screen.Get()) action(*now);
    });
}

// Puts the image on the button's own object and makes it the target graphic, so later code can
// recolour a button through the Image component of the same object. The Apply box and the Reset
// row rely on this.
Button* AddButton(GameObject* object, Color color, std::shared_ptr<Texture2D> sprite = nullptr) {
    auto* image = Nodes::AddImage(object, color, std::move(sprite), true);
    auto* button = object->AddComponent<Button>();
    button->SetTargetGraphic(image);
    return button;
}

// Lays rows out from the top of a tab down.
class RowCursor {
public:
    explicit RowCursor(float top) : top(top) {}
    // Returns the centre of a row of this height and moves the cursor below it by the height and
    // one gap. From 388, a tall row of 94 gets centre 341 and leaves the top at 290; a plain row
    // of 72 then gets centre 254. Each call uses up space, so it must be made once per row, in
    // order from the top down.
    float Next(float height) {
        const float centre = top - height * 0.5f;
        top -= height + RowGap;
        return centre;
    }

private:
    float top;
};

// What sets one option row apart from another. The specs are filled in by position, so a new field
// in the middle would shift the values in every call below; flags before a later field have to be
// written out even when false.
struct OptionSpec {
    const char* name;
    const char* captionKey;
    OptionItem item;
    // A text key base when isKeyType is set. With both flags off, the specs here pass a pattern
    // for the number instead, such as "{0}ms" for the latency; those with isGetByStringType pass
    // an empty text. No spec sets both flags.
    const char* keyOrTextBase;
    bool isKeyType = false;
    bool isGetByStringType = false;
    bool hasDescription = false;
    // Run after either arrow changed the setting.
    std::function<void(SettingUIManager&)> afterChange = {};
};

GameObject* RowBase(const std::string& name, GameObject* panel, float y, float height) {
    GameObject* row = Nodes::Centered(name, panel, {0.0f, y}, {RowWidth, height});
    Nodes::AddImage(row, RowColor);
    return row;
}

// A row that steps one setting: caption, previous arrow, value, next arrow, and a description under them.
OptionBox* AddOptionRow(GameObject* panel, RowCursor& rows, const OptionSpec& spec, const Screen& screen) {
    const float height = spec.hasDescription ? TallRowHeight : RowHeight;
    GameObject* row = RowBase(spec.name, panel, rows.Next(height), height);
    // With a description the caption, value and arrows move up 16 units to make room. The value,
    // 52 high, then covers -10 to 42 and the description, 34 high about -28, covers -45 to -11,
    // which just fits the tall row's 47 units on either side of its centre.
    const float line = spec.hasDescription ? 16.0f : 0.0f;
    Nodes::AddLocalized(Nodes::Node("Caption", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {36.0f, line}, {560.0f, 52.0f}),
                        spec.captionKey, CaptionFontSize, TextAlignment::Left, CaptionColor);

    auto* box = row->AddComponent<OptionBox>();
    box->optionIndex = spec.item;
    box->keyOrTextBase = spec.keyOrTextBase;
    box->isKeyType = spec.isKeyType;
    box->isGetByStringType = spec.isGetByStringType;
    GameObject* value = Nodes::Centered("Value", row, {ValueX, line}, {ValueWidth, 52.0f});
    // The label starts with an empty key. The box is handed both the text changer and the label on
    // the same node, so that it can fill in the value itself.
    box->optionTextChanger = Nodes::AddLocalized(value, "", ValueFontSize);
    box->optionTMPUI = value->GetComponent<TextLabel>();
    if (spec.hasDescription) {
        GameObject* description =
            Nodes::Node("Description", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {36.0f, -28.0f}, {RowWidth - 72.0f, 34.0f});
        // Set only for rows with a description; on the others the field keeps its default.
        box->additionalTextChanger =
            Nodes::AddLocalized(description, "", DescriptionFontSize, TextAlignment::Left, DescriptionColor);
    }

    const Ref<OptionBox> self(box);
    // This lambda captures by reference because it is used only within this call. The click
    // handler inside it outlives the call, so it copies what it needs, including afterChange, as
    // the spec it comes from is a temporary of the caller.
    const auto arrow = [&](const char* name, float x, int quarterTurns, bool isNext) {
        Button* button = AddButton(Nodes::Centered(name, row, {x, line}, {60.0f, 60.0f}), Color::White(),
                                   ArrowSprites::ButtonArrow(quarterTurns));
        button->OnClick().Add([self, screen, isNext, after = spec.afterChange] {
            OptionBox* now = self.Get();
            if (!now) return;
            // The box steps first, so that afterChange finds the step already made. The manager is
            // looked up only afterwards, and afterChange is tested because most rows leave it
            // empty.
            now->OnChangeButtonClick(isNext);
            if (SettingUIManager* manager = screen.Get(); manager && after) after(*manager);
        });
        return button;
    };
    // Both arrows share one sprite: two quarter turns point it backwards, none leaves it pointing
    // forwards.
    box->previousButton = arrow("Previous", PreviousX, 2, false);
    box->nextButton = arrow("Next", NextX, 0, true);
    return box;
}

// A row that is one button across the row, with its caption in the middle.
GameObject* AddButtonRow(GameObject* panel, RowCursor& rows, const std::string& name, const char* key, float height,
                         const Screen& screen, std::function<void(SettingUIManager&)> action) {
    GameObject* row = Nodes::Centered(name, panel, {0.0f, rows.Next(height)}, {RowWidth, height});
    Button* button = AddButton(row, ButtonColor);
    Nodes::AddLocalized(Nodes::Stretched("Caption", row), key, CaptionFontSize);
    // The row carries an OptionBox although it has no value to step. On a click the box gets its
    // single-button call first, then the manager runs the action.
    auto* box = row->AddComponent<OptionBox>();
    const Ref<OptionBox> self(box);
    button->OnClick().Add([self, screen, action = std::move(action)] {
        if (OptionBox* now = self.Get()) now->OnSingleButtonClick();
        if (SettingUIManager* manager = screen.Get()) action(*manager);
    });
    return row;
}

// The frame that marks the selected row: four bars round it over a faint glow, stretched to any row.
GameObject* BuildSelector(GameObject* parent) {
    GameObject* selector = Nodes::Stretched("Selector", parent, 6.0f);
    Nodes::AddImage(selector, SelectorColor.WithAlpha(0.1f));
    constexpr float bar = 5.0f;
    // Each bar is anchored along one whole edge, so its zero size on that axis means the full
    // length of the edge and the other axis gives its thickness. The frame therefore fits plain
    // rows, tall rows and the small latency button without being rebuilt.
    const struct {
        const char* name;
        Vector2 anchorMin, anchorMax, size;
    } bars[] = {{"Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, bar}},
                {"Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, bar}},
                {"Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {bar, 0.0f}},
                {"Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {bar, 0.0f}}};
    for (const auto& edge : bars) {
        GameObject* line = GameObject::Create(edge.name, selector);
        auto* rect = line->AddComponent<RectTransform>();
        rect->SetAnchors(edge.anchorMin, edge.anchorMax);
        rect->SetSizeDelta(edge.size);
        Nodes::AddImage(line, SelectorColor);
    }
    selector->SetActive(false);
    return selector;
}

void BuildTabs(GameObject* box, SettingUIManager& manager, const Screen& screen) {
    // The tabs cover -520 to 760 across the box, which leaves 10 units beside the back button that
    // ends at -530.
    GameObject* tabs = Nodes::Centered("Tabs", box, {120.0f, TabRowY}, {1280.0f, 84.0f});
    // The builders of the three panels read this field, so it must be set before they run.
    manager.tapParent = tabs->GetTransform();
    // Member pointers tie each tab to its select method and to the manager's field for its
    // caption, so the loop can treat all three alike.
    const struct {
        const char* name;
        const char* key;
        void (SettingUIManager::*select)();
        Ref<TextLabel> SettingUIManager::*caption;
    } tabRow[] = {{"GeneralTab", "SE_General", &SettingUIManager::SelectGeneral, &SettingUIManager::generalTMPUI},
                  {"DisAndAudTab", "SE_DisAndAud", &SettingUIManager::SelectDisAndAud, &SettingUIManager::disAndAudTMPUI},
                  {"SystemTab", "SE_System", &SettingUIManager::SelectSystem, &SettingUIManager::systemTMPUI}};
    for (int i = 0; i < 3; ++i) {
        // The index is shifted to centre the middle tab: the centres are -420, 0 and 420, and a
        // width of 400 leaves 20 units between tabs.
        GameObject* tab = Nodes::Centered(tabRow[i].name, tabs, {(static_cast<float>(i) - 1.0f) * 420.0f, 0.0f}, {400.0f, 72.0f});
        // Copies the member pointer out of the table, which is local to this function and gone by
        // the time of a click.
        Bind(AddButton(tab, RowColor), screen, [select = tabRow[i].select](SettingUIManager& now) { (now.*select)(); });
        TextChanger* caption = Nodes::AddLocalized(Nodes::Stretched("Caption", tab), tabRow[i].key, 38.0f);
        manager.*tabRow[i].caption = caption->GetComponent<TextLabel>();
    }
}

void BuildGeneral(GameObject* panel, SettingUIManager& manager, const Screen& screen) {
    RowCursor rows(FirstRowTop);
    // Entries follow the screen from top to bottom after the tab row at index 0. Adding, removing
    // or moving a row here changes the index of every entry after it.
    auto& list = manager.generalTranses;
    list.emplace_back(manager.tapParent);
    const auto add = [&](const OptionSpec& spec) {
        OptionBox* box = AddOptionRow(panel, rows, spec, screen);
        list.emplace_back(box->GetTransform());
        return box;
    };
    add({"PlayMode", "SE_PlayMode", OptionItem::PlayMode, "SE_Mode", true, false, true});
    add({"ExtraHeartRate", "SE_HeartRate", OptionItem::ExtraHeartRate, "SE_HeartRate", true, false, true});
    add({"MonsterFreq", "SE_MonsterFreq", OptionItem::MonsterFreq, "SE_Monster", true, false, true});
    add({"Zoom", "SE_Zoom", OptionItem::Zoom, "SE_Zoom", true, false, false,
         [](SettingUIManager& now) { now.OnZoomChange(); }});
    OptionBox* latency = add({"Latency", "SE_Latency", OptionItem::Latency, "{0}ms"});
    manager.latencyOptionBox = latency;

    // The default-latency button stands at the right end of the latency row and is a row of its own for
    // the selector.
    GameObject* reset = Nodes::Centered("DefaultLatency", latency->GetGameObject(), {ExtraX, 0.0f}, {ExtraWidth, 62.0f});
    // This button has no OptionBox, so its handler moves the selector to it before resetting the
    // latency.
    Bind(AddButton(reset, ButtonColor), screen, [row = Ref<Transform>(reset->GetTransform())](SettingUIManager& now) {
        now.MoveSelector(row.Get());
        now.SetToDefaultLatency();
    });
    Nodes::AddLocalized(Nodes::Node("Caption", reset, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -2.0f}, {ExtraWidth - 16.0f, 32.0f}),
                        "SE_DefaultLatency", 26.0f);
    GameObject* ms = Nodes::Node("Milliseconds", reset, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 2.0f}, {ExtraWidth - 16.0f, 28.0f});
    // The default latency is kept in seconds and shown as whole milliseconds; 0.05 would read
    // "50ms". The text is made once, while the screen is built.
    manager.latencyMSText = Nodes::AddLabel(ms, TextFormat::Number(SettingManager::defaultLatency * 1000.0, "F0") + "ms",
                                            DescriptionFontSize, TextAlignment::Center, DescriptionColor);
    manager.defaultLatencyButtonTrans = reset->GetTransform();
    manager.defaultLatencyTextTrans = ms->GetTransform();
    // Added straight after the latency row and before the next add, so that the list keeps the
    // button between its own row and the hit error bar.
    list.emplace_back(reset->GetTransform());

    add({"HitErrorBar", "SE_HitErrorBar", OptionItem::HitErrorBar, "SE_HitErrorBar", true});
    add({"MusicPreview", "SE_Preview", OptionItem::MusicPreview, "SE_Preview", true, false, true});
    add({"SlowMove", "SE_SlowMove", OptionItem::SlowMove, "SE_SlowMove", true, false, true});
    add({"Language", "SE_Language", OptionItem::Language, "SE_Lang", true});
    list.emplace_back(AddButtonRow(panel, rows, "Default", "SE_Default", RowHeight, screen,
                                   [](SettingUIManager& now) { now.SetToDefaultGeneralValue(); })
                          ->GetTransform());
}

void BuildDisAndAud(GameObject* panel, SettingUIManager& manager, const Screen& screen) {
    RowCursor rows(FirstRowTop);
    // Two lists are filled side by side: this one holds every row, the phone's only those that
    // remain there. Both start with the tab row and end with the defaults button.
    auto& list = manager.disAndAudTranses;
    auto& phone = manager.mobileDisAndAudTranses;
    list.emplace_back(manager.tapParent);
    phone.emplace_back(manager.tapParent);
    // Rows a phone has no use for come first, so that the phone layout moves the others up into their room.
    const auto add = [&](const OptionSpec& spec, bool isOnPhone) {
        OptionBox* box = AddOptionRow(panel, rows, spec, screen);
        list.emplace_back(box->GetTransform());
        auto* rect = box->GetComponent<RectTransform>();
        if (isOnPhone) {
            phone.emplace_back(box->GetTransform());
            // The rects are sorted into those that move and those that go. The four rows left out
            // take 4 * (72 + 4) = 304 units at the top, the room the six remaining ones can move
            // up into. A row for the phone added above one of the four would break this split.
            manager.moveDisOptionRects.emplace_back(rect);
        } else {
            manager.offDisOptionRects.emplace_back(rect);
        }
        return box;
    };
    add({"WindowMode", "SE_WindowMode", OptionItem::WindowMode, "SE_WindowMode", true}, false);
    add({"Vsync", "SE_Vsync", OptionItem::Vsync, "SE_Switch", true}, false);
    add({"FPSLimit", "SE_FPSLimit", OptionItem::FPSLimit, "", false, true}, false);
    OptionBox* resolution =
        add({"Resolution", "SE_Resolution", OptionItem::Resolution, "", false, true, false,
             [](SettingUIManager& now) { now.ResApplyBoxColorChange(true); }},
            false);
    manager.resOptionBox = resolution;
    GameObject* apply = Nodes::Centered("Apply", resolution->GetGameObject(), {ExtraX, 0.0f}, {ExtraWidth, 62.0f});
    // Apply starts in the manager's disabled colours, box and caption alike. The image and label
    // are handed over so that the manager can change both together. Unlike the default-latency
    // button, it is not entered in the row lists.
    Button* applyButton = AddButton(apply, manager.tapDisableColor);
    manager.resApplyBoxImage = apply->GetComponent<Image>();
    Bind(applyButton, screen, [](SettingUIManager& now) { now.ResolutionApply(); });
    GameObject* applyCaption = Nodes::Stretched("Caption", apply);
    Nodes::AddLocalized(applyCaption, "SE_Apply", 30.0f, TextAlignment::Center, manager.applyTextDisableColor);
    manager.resApplyTMPUI = applyCaption->GetComponent<TextLabel>();

    add({"AntiAliasing", "SE_AntiAliasing", OptionItem::AntiAliasing, "", false, true}, true);
    add({"GraphicQuality", "SE_Quality", OptionItem::GraphicQuality, "SE_Quality", true}, true);
    add({"DPIFactor", "SE_DPI", OptionItem::DPIFactor, "", false, true}, true);
    add({"VolumeMusic", "SE_VolumeMusic", OptionItem::VolumeMusic, "{0}", false, false, false,
         [](SettingUIManager& now) { now.SettingMusicVolumeChange(); }},
        true);
    add({"VolumeSFX", "SE_VolumeSFX", OptionItem::VolumeSFX, "{0}"}, true);
    // The defaults button comes from AddButtonRow and not from add, so it has to be entered by
    // hand in both lists and among the rects that move.
    GameObject* defaults = AddButtonRow(panel, rows, "Default", "SE_Default", RowHeight, screen,
                                        [](SettingUIManager& now) { now.SetToDefaultDisAndAudValue(); });
    list.emplace_back(defaults->GetTransform());
    phone.emplace_back(defaults->GetTransform());
    manager.moveDisOptionRects.emplace_back(defaults->GetComponent<RectTransform>());
}

void BuildSystem(GameObject* panel, SettingUIManager& manager, const Screen& screen) {
    // Starts 40 units lower than the other tabs. The three parts then get their centres at 293,
    // 186 and 94, and the last one's space ends at 54, well above the hidden buttons, the highest
    // of which reaches -45.
    RowCursor rows(FirstRowTop - 40.0f);
    manager.systemTranses.emplace_back(manager.tapParent);
    Nodes::AddLocalized(Nodes::Centered("ResetInfo", panel, {0.0f, rows.Next(110.0f)}, {RowWidth - 120.0f, 100.0f}),
                        "SE_ResetInfo", 30.0f, TextAlignment::Center, DescriptionColor);
    GameObject* reset = AddButtonRow(panel, rows, "Reset", "SE_Reset", 96.0f, screen,
                                     [](SettingUIManager& now) { now.ResetGame(); });
    // Replaces the usual button colour that AddButtonRow gave the row with a dark red.
    reset->GetComponent<Image>()->SetColor({0.45f, 0.16f, 0.18f, 1.0f});
    GameObject* text = Nodes::Centered("ResetText", panel, {0.0f, rows.Next(80.0f)}, {RowWidth, 64.0f});
    // Keeps the text changer with the manager, so the message under the button can be changed
    // after the screen is built.
    manager.resetAdditionalText = Nodes::AddLocalized(text, "CO_None", 36.0f, TextAlignment::Center, manager.applyTextDisableColor);
    // Reset is the only entry besides the tab row; the texts and the hidden buttons stay out of
    // the list.
    manager.systemTranses.emplace_back(reset->GetTransform());

    // Four buttons that show nothing, in the corners of the tab's empty lower part.
    const Vector2 corners[] = {{-660.0f, -400.0f}, {660.0f, -400.0f}, {-660.0f, -120.0f}, {660.0f, -120.0f}};
    // Numbers run from 1, so the corner is looked up at number - 1: 1 and 2 are the lower left and
    // right, 3 and 4 the upper left and right. The number is captured by value, which gives each
    // button its own.
    for (int number = 1; number <= 4; ++number) {
        GameObject* hidden = Nodes::Centered("Hidden" + std::to_string(number), panel, corners[number - 1], {150.0f, 150.0f});
        Bind(AddButton(hidden, Color::White().WithAlpha(0.0f)), screen,
             [number](SettingUIManager& now) { now.OnHiddenButtonClick(number); });
    }
}

} // namespace

void SettingScreenTemplate::Build(GameObject* canvas) {
    GameObject* root = Nodes::Stretched("SettingUI", canvas);
    Nodes::AddImage(root, DimColor, nullptr, true);
    // The manager sits on the root and is created before any control, because the builders both
    // write to its fields and read its colours.
    auto* manager = root->AddComponent<SettingUIManager>();
    manager->smallFontSize = DescriptionFontSize;
    const Screen screen(manager);

    GameObject* box = Nodes::Centered("SettingBox", root, {0.0f, 0.0f}, BoxSize);
    Nodes::AddImage(box, BoxColor, nullptr, true);

    GameObject* back = Nodes::Centered("Back", box, {-640.0f, TabRowY}, {220.0f, 72.0f});
    Bind(AddButton(back, {0.55f, 0.3f, 0.3f, 1.0f}), screen, [](SettingUIManager& now) { now.BackButtonClick(); });
    Nodes::AddLocalized(Nodes::Stretched("Caption", back), "SE_Back", 36.0f);

    // The order matters: BuildTabs sets tapParent, which the three builders below put first in
    // their lists.
    BuildTabs(box, *manager, screen);
    GameObject* general = Nodes::Stretched("General", box);
    GameObject* disAndAud = Nodes::Stretched("DisAndAud", box);
    GameObject* system = Nodes::Stretched("System", box);
    manager->general = general;
    manager->disAndAud = disAndAud;
    manager->system = system;
    BuildGeneral(general, *manager, screen);
    BuildDisAndAud(disAndAud, *manager, screen);
    BuildSystem(system, *manager, screen);
    manager->selector = BuildSelector(box);

    SettingUIManager::LinkToOverlay();
    // Hidden last, once every part is built and the overlay's link is made.
    root->SetActive(false);
}

} // namespace orbeat
