/*
 * Checks how canvas rectangles become screen pixels, which of them the pointer hits, and how a
 * button turns pointer, touch and key input into clicks. Scale factor and placement are tested
 * first as plain calculations from tables, with no scene. The fixtures then build canvases on a
 * 1280 × 720 screen against a 1920 × 1080 reference, so a canvas unit is 2/3 pixel unless a test
 * changes the screen. Button tests script input by frame number, and each Frames call must reach
 * the events its expectations need but stop short of later ones.
 */
#include "support/EngineFixture.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasOrder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

#include <cmath>

using namespace engine;

namespace {

// One screen against one reference resolution. The blend runs from 0 (width ratio alone) to 1
// (height ratio alone) and has no effect in Expand mode.
struct ScaleCase {
    Vector2 screen;
    Vector2 reference;
    Canvas::ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorFollowsTheScreenMatchMode) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, c.reference, c.mode, c.match), c.expected, 1e-4f);
}

constexpr Canvas::ScreenMatchMode Blend = Canvas::ScreenMatchMode::MatchWidthOrHeight;
constexpr Canvas::ScreenMatchMode Expand = Canvas::ScreenMatchMode::Expand;

// The ratios are screen over reference on each axis. 1024 × 768 gives 0.533 and 0.711, so Expand
// takes 0.533; 2560 × 1080 gives 1.333 and 1, so it takes 1. In the last case the smaller ratio
// would be 0, and the expected scale is 1 instead.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         testing::Values(ScaleCase{{1920, 1080}, {1920, 1080}, Blend, 0.5f, 1.0f},
                                         ScaleCase{{1280, 720}, {1920, 1080}, Blend, 0.0f, 2.0f / 3.0f},
                                         // Width ratio 0.5, height ratio 2: the geometric mean is 1.
                                         ScaleCase{{960, 2160}, {1920, 1080}, Blend, 0.5f, 1.0f},
                                         ScaleCase{{960, 2160}, {1920, 1080}, Blend, 0.0f, 0.5f},
                                         ScaleCase{{960, 2160}, {1920, 1080}, Blend, 1.0f, 2.0f},
                                         // Expand takes the smaller ratio whatever the blend says.
                                         ScaleCase{{1280, 720}, {1920, 1080}, Expand, 0.0f, 2.0f / 3.0f},
                                         ScaleCase{{720, 1280}, {1920, 1080}, Expand, 1.0f, 0.375f},
                                         ScaleCase{{1024, 768}, {1920, 1080}, Expand, 1.0f, 1024.0f / 1920.0f},
                                         ScaleCase{{2560, 1080}, {1920, 1080}, Expand, 0.0f, 1.0f},
                                         // A zero-sized screen (minimised window) keeps a usable scale.
                                         ScaleCase{{0, 0}, {1920, 1080}, Blend, 0.5f, 1.0f},
                                         ScaleCase{{0, 720}, {1920, 1080}, Expand, 1.0f, 1.0f}));

// Anchors and pivot are fractions of the parent's and the rectangle's own size, position and size
// are in canvas units, and the expected rectangle is in pixels with y running upwards.
struct PlaceCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size, scale;
    Rect expected;
};

class RectPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(RectPlaceTest, RectangleLandsFromAnchorsPivotPositionAndSize) {
    const PlaceCase& c = GetParam();
    // A parent of 800 × 400 pixels at (100, 50), two pixels per canvas unit.
    const RectTransform::Placement parent{{100, 50, 800, 400}, 2.0f};
    // The size is the anchor span in pixels plus the size in units times 2, times the scale; the
    // pivot sits at the anchor point plus the position times 2. For the top left case the anchor
    // is (100, 450), the offset (20, -40) puts the pivot at (120, 410), and with the pivot on the
    // top edge of a 100 pixel high rectangle the bottom is at 310.
    const RectTransform::Placement placed =
        RectTransform::Place(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size, c.scale);
    EXPECT_NEAR(placed.rect.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(placed.rect.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(placed.rect.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(placed.rect.height, c.expected.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RectPlaceTest,
    testing::Values(
        PlaceCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, {400, 200, 200, 100}},
        PlaceCase{"top left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {1, 1}, {120, 310, 200, 100}},
        PlaceCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {1, 1}, {120, 90, 760, 320}},
        PlaceCase{"stretched across, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {1, 1}, {100, 60, 800, 60}},
        PlaceCase{"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {0.5f, 2}, {500, 250, 100, 200}}),
    [](const testing::TestParamInfo<PlaceCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces and commas of the readable case names are replaced. Names must still differ after
        // that.
        std::string name = info.param.name;
        // The cast to unsigned char matters because isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

class CanvasTest : public EngineTest {
protected:
    void SetUp() override { Screen::SetSizeFromBackend(1280, 720); }
    // The screen size is shared by all tests, and some change it, so it is put back for whichever
    // runs next.
    void TearDown() override { Screen::SetSizeFromBackend(1280, 720); }

    // Both screen ratios are 2/3 at 1280 × 720, so the scale is the same whatever the match mode
    // or blend.
    GameObject* MakeCanvas(int order = 0) {
        GameObject* object = GameObject::Create("Canvas");
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetReferenceResolution({1920, 1080});
        canvas->SetSortingOrder(order);
        object->AddComponent<RectTransform>();
        return object;
    }
    // The anchors are left at their defaults, which the tests rely on being the parent's centre:
    // position counts from there, in canvas units. The Image is what makes the panel a target for
    // hit tests.
    GameObject* MakePanel(GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::Create("Panel", parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        object->AddComponent<Image>();
        return object;
    }
};

} // namespace

TEST_F(CanvasTest, NestedRectanglesScaleWithTheScreenAndTheirParents) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakePanel(canvas, {300, 0}, {600, 300});
    panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    GameObject* child = MakePanel(panel, {100, 0}, {200, 100});
    RectTransform::Placement placement;
    ASSERT_TRUE(child->GetComponent<RectTransform>()->ScreenPlacement(placement));
    // Canvas scale 2/3; the panel halves its children: 1/3 pixel per unit inside it.
    const float unit = 1.0f / 3.0f;
    // The panel's own offset is measured in the canvas's units, not its halved ones: 640 + 200 =
    // 840. Only the child's offset shrinks, to 33.3 pixels, which puts its centre at 873.3.
    const float panelCenterX = 640 + 300 * (2.0f / 3.0f);
    EXPECT_NEAR(placement.rect.width, 200 * unit, 1e-3f);
    EXPECT_NEAR(placement.rect.Center().x, panelCenterX + 100 * unit, 1e-3f);
    EXPECT_NEAR(placement.rect.Center().y, 360, 1e-3f);
    // A rectangle outside any canvas has no place on the screen.
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_FALSE(loose->AddComponent<RectTransform>()->ScreenPlacement(placement));
}

TEST_F(CanvasTest, AnExpandingCanvasKeepsItsReferenceRectangleOnATallScreen) {
    Screen::SetSizeFromBackend(720, 1280);
    GameObject* canvas = MakeCanvas();
    auto* component = canvas->GetComponent<Canvas>();
    // Matching the height gives 1280 / 1080 = 1.185, so the reference is 2275.6 pixels wide and
    // its left edge lies at 360 - 1137.8 = -777.8.
    component->SetMatchWidthOrHeight(1.0f);
    GameObject* reference = MakePanel(canvas, {0, 0}, {1920, 1080});
    RectTransform::Placement placement;
    ASSERT_TRUE(reference->GetComponent<RectTransform>()->ScreenPlacement(placement));
    EXPECT_LT(placement.rect.x, -700.0f); // matching the height pushes both sides far off the screen
    // Expand ignores the blend still set to 1 and takes 720 / 1920 = 0.375: the reference fills
    // the width and is 405 pixels high, centred on the screen.
    component->SetMatchMode(Canvas::ScreenMatchMode::Expand);
    ASSERT_TRUE(reference->GetComponent<RectTransform>()->ScreenPlacement(placement));
    EXPECT_NEAR(placement.rect.x, 0.0f, 1e-3f);
    EXPECT_NEAR(placement.rect.width, 720.0f, 1e-3f);
    EXPECT_NEAR(placement.rect.Center().y, 640.0f, 1e-3f);
}

TEST_F(CanvasTest, TopmostTargetFollowsSortingOrderThenHierarchy) {
    GameObject* back = MakeCanvas(0);
    GameObject* front = MakeCanvas(5);
    GameObject* low = MakePanel(front, {0, 0}, {400, 400});
    // Made after the front canvas's panel, so a hit test that went by panel creation order would
    // pick this one.
    GameObject* high = MakePanel(back, {0, 0}, {400, 400});
    const Vector2 centre{640, 360};
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), low); // the front canvas wins though created later
    GameObject* over = MakePanel(low, {0, 0}, {100, 100});
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), over); // children draw over their parents
    // An image that is no raycast target lets the hit fall through to what lies under it, here its
    // parent.
    over->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), low);
    front->SetActive(false);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), high);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt({5, 5}), nullptr);
}

// The canvases hit-tested are kept as they are made, activated, deactivated and destroyed; a canvas inside
// another one is part of the outer one.
TEST_F(CanvasTest, HitTestingFollowsCanvasesAsTheyComeAndGo) {
    const Vector2 centre{640, 360};
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* late = MakeCanvas(3);
    // The canvas was made active at the root, so the move under an inactive parent has to take it
    // out of hit testing; otherwise its order of 3 would beat the base canvas below.
    late->GetTransform()->SetParent(holder->GetTransform(), false);
    GameObject* latePanel = MakePanel(late, {0, 0}, {400, 400});
    GameObject* base = MakeCanvas(0);
    GameObject* basePanel = MakePanel(base, {0, 0}, {400, 400});
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), basePanel);
    holder->SetActive(true); // a canvas made under an inactive parent counts from its activation
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), latePanel);
    // Only the component is switched off here; the object and its panel stay active.
    late->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), basePanel);
    late->GetComponent<Canvas>()->SetEnabled(true);
    // Inside the base canvas, the late one draws with it, over its earlier children, whatever its order.
    late->GetTransform()->SetParent(base->GetTransform(), false);
    late->GetComponent<Canvas>()->SetSortingOrder(-10);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), latePanel);
    Destroy(late);
    Frames(1);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), basePanel);
    Destroy(base);
    Frames(1);
    EXPECT_EQ(CanvasOrder::TopmostTargetAt(centre), nullptr);
}

class ButtonTest : public CanvasTest {
protected:
    // Members are initialised in the order declared, so the canvas must come before the panel made
    // inside it, and the panel before the button added to it.
    GameObject* canvas = MakeCanvas();
    GameObject* buttonObject = MakePanel(canvas, {0, 0}, {300, 150}); // 200 × 100 pixels at the centre
    Button* button = buttonObject->AddComponent<Button>();
    int clicks = 0;

    void SetUp() override {
        // Without the base SetUp the screen size would not be set, and the scripted pixel
        // positions assume the button covers x 540 to 740 and y 310 to 410.
        CanvasTest::SetUp();
        button->OnClick().Add([this] { ++clicks; });
    }
};

TEST_F(ButtonTest, PressThatBeginsAndEndsOverTheButtonClicksOnce) {
    auto& script = backend.Script();
    script.PointerAtFrame(2, true, {640, 360});
    script.PointerAtFrame(4, false, {650, 370});
    // Pressed outside, released inside: no click.
    script.PointerAtFrame(6, true, {50, 50});
    script.PointerAtFrame(8, false, {640, 360});
    // Pressed inside, released outside: no click.
    script.PointerAtFrame(10, true, {640, 360});
    script.PointerAtFrame(12, false, {50, 50});
    // Runs past the press of frame 2 but not to the release of frame 4, so the button is caught
    // while held down.
    Frames(3);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(buttonObject->GetComponent<Image>()->Tint(), button->PressedColor());
    Frames(10);
    EXPECT_EQ(clicks, 1);
    // The last press ended outside and did not click, yet the button is still the selected
    // element.
    EXPECT_EQ(Input::SelectedElement(), buttonObject);
}

TEST_F(ButtonTest, TouchesAndReturnOnTheSelectedButtonClick) {
    auto& script = backend.Script();
    // The last argument is the finger's id; the press and its release must carry the same one to
    // make a click.
    script.TouchAtFrame(2, TouchPhase::Began, {640, 360}, 3);
    script.TouchAtFrame(3, TouchPhase::Ended, {645, 365}, 3);
    // Another finger ending over the button does not finish finger 3's press.
    script.TouchAtFrame(5, TouchPhase::Began, {640, 360}, 1);
    script.TouchAtFrame(6, TouchPhase::Ended, {640, 360}, 2);
    script.KeyAtFrame(8, KeyCode::Return);
    script.KeyAtFrame(10, KeyCode::Return);
    // Stops before the first Return at frame 8. The two key presses then fall into separate runs
    // of two frames, one with nothing selected and one with the button selected.
    Frames(7);
    EXPECT_EQ(clicks, 1);
    // Return clicks only the selected button.
    Input::SetSelectedElement(nullptr);
    Frames(2);
    EXPECT_EQ(clicks, 1);
    Input::SetSelectedElement(buttonObject);
    Frames(2);
    EXPECT_EQ(clicks, 2);
}

// The hover follows the pointer as it moves over the button and away.
TEST_F(ButtonTest, HoverFollowsThePointer) {
    auto& script = backend.Script();
    // The pointer moves with its button up, so hovering needs no press.
    script.PointerAtFrame(2, false, {640, 360});
    script.PointerAtFrame(4, false, {50, 50});
    script.PointerAtFrame(6, false, {650, 370});
    Frames(3);
    EXPECT_TRUE(button->IsHovered());
    Frames(2);
    EXPECT_FALSE(button->IsHovered());
    Frames(2);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(buttonObject->GetComponent<Image>()->Tint(), button->HighlightedColor());
}

TEST_F(ButtonTest, CoveredOrDisabledButtonDoesNotClick) {
    // Covers 400 × 400 pixels around the centre, the whole button. As a later sibling it is the
    // topmost target and takes the press, though it has no Button of its own.
    MakePanel(canvas, {0, 0}, {600, 600}); // drawn over the button
    auto& script = backend.Script();
    script.PointerAtFrame(2, true, {640, 360});
    script.PointerAtFrame(3, false, {640, 360});
    Frames(4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsHovered());
    button->SetInteractable(false);
    // A direct call does not depend on what covers the button, so only the interactable flag can
    // stop this click.
    button->Click();
    EXPECT_EQ(clicks, 0);
}
