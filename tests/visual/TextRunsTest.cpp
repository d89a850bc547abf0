#include "content/CanvasNodes.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SdlBackend.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace engine;
using orbeat::CanvasNodes;

namespace {

// A small hidden window with a camera at the origin looking along z over a black background.
class TextRunsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!window.Open()) GTEST_SKIP() << "no OpenGL context on this machine";
    }
    void TearDown() override {
        window.Close();
    }

    TextLabel* WorldText(const std::string& text, Vector3 position, float fontSize = 60.0f) {
        GameObject* node = GameObject::Create("Text " + text);
        node->GetTransform()->SetPosition(position);
        auto* label = node->AddComponent<TextLabel>();
        label->SetText(text);
        label->SetFontSize(fontSize);
        return label;
    }
    // A thin unlit half-transparent red sheet of size across.
    void TransparentSheet(Vector3 position, float size) {
        GameObject* node = GameObject::Create("Sheet");
        node->GetTransform()->SetPosition(position);
        node->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({size, size, 0.01f}));
        auto material = Material::Create("Sheet", Color(1.0f, 0.0f, 0.0f, 0.5f), RenderMode::Transparent);
        material->SetLit(false);
        node->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    GlRenderer::Stats Frame() {
        window.engine->RunFrame();
        return window.backend->Renderer().LastStats();
    }
    // Pixels of the last frame that are white or nearly.
    int WhitePixels() {
        const PngImage frame = window.backend->Renderer().ReadFrame();
        int white = 0;
        for (size_t i = 0; i + 2 < frame.pixels.size(); i += 3)
            white += frame.pixels[i] > 235 && frame.pixels[i + 1] > 235 && frame.pixels[i + 2] > 235;
        return white;
    }

    HiddenWindow window;
};

// The world texts between two transparent meshes (in the back-to-front order) are drawn in one call, and a
// transparent mesh among them splits them into two runs, one on each side of it.
TEST_F(TextRunsTest, WorldTextsAreDrawnInOneCallPerRunBetweenTransparentMeshes) {
    const int alone = Frame().drawCalls;
    for (int i = 0; i < 6; ++i) WorldText("Stage " + std::to_string(i) + " 스테이지", {-1.5f + 0.6f * static_cast<float>(i), 0.0f, 5.0f + static_cast<float>(i)});
    const GlRenderer::Stats texts = Frame();
    EXPECT_EQ(texts.textsDrawn, 6);
    EXPECT_EQ(texts.drawCalls, alone + 1);
    TransparentSheet({3.0f, 2.0f, 7.5f}, 0.5f);
    const GlRenderer::Stats split = Frame();
    EXPECT_EQ(split.textsDrawn, 6);
    EXPECT_EQ(split.drawCalls, alone + 1 + 2) << "the sheet and a run of texts on each side of it";
}

// A world text out of the camera's sight is measured but never rendered: the pages hold what is seen.
TEST_F(TextRunsTest, WorldTextsOutOfSightAreNotRendered) {
    WorldText("In sight", {0.0f, 0.0f, 5.0f});
    WorldText("Behind the camera", {0.0f, 0.0f, -5.0f});
    WorldText("Far to the side", {40.0f, 0.0f, 5.0f});
    EXPECT_EQ(Frame().textsDrawn, 1);
    EXPECT_EQ(window.backend->Renderer().Text().CachedCount(), 1u);
}

// A text wider than any texture the driver can make is left out, once, and the others are drawn.
TEST_F(TextRunsTest, ATextTooWideForAnyPageIsLeftOut) {
    WorldText("Stage 1", {-1.0f, 1.0f, 5.0f});
    WorldText(std::string(1200, 'W'), {0.0f, 0.0f, 5.0f}, 1.0f);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame().textsDrawn, 1);
    EXPECT_EQ(window.backend->Renderer().Text().CachedCount(), 2u);
}

struct OrderCase {
    const char* name;
    const char* text;
    float textDepth; // the red sheet stands at 3
    bool seenWhite;  // the text in its own colour, in front of the sheet
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class TextOrderTest : public TextRunsTest, public testing::WithParamInterface<OrderCase> {};

// A world text behind a transparent sheet shows through it tinted; one in front of it shows in its own
// white: the texts keep their place in the back-to-front order of transparent meshes, Hangul as Latin.
TEST_P(TextOrderTest, ATextBehindATransparentSheetIsTintedByIt) {
    const OrderCase& c = GetParam();
    TransparentSheet({0.0f, 0.0f, 3.0f}, 3.0f);
    WorldText(c.text, {0.0f, 0.0f, c.textDepth}, 120.0f * c.textDepth / 5.0f);
    EXPECT_EQ(Frame().textsDrawn, 1);
    if (c.seenWhite) EXPECT_GT(WhitePixels(), 50);
    else EXPECT_EQ(WhitePixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextOrderTest,
                         testing::Values(OrderCase{"LatinBehind", "HEAD", 5.0f, false}, OrderCase{"LatinInFront", "HEAD", 2.0f, true},
                                         OrderCase{"HangulBehind", "스테이지", 5.0f, false},
                                         OrderCase{"HangulInFront", "스테이지", 2.0f, true}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// A panel of plain rectangles and texts is drawn in one call. A rectangle with a sprite drawn among them takes
// a call of its own; the panel's later quads still join the first call unless they overlap the sprite,
// where they must be drawn after it.
TEST_F(TextRunsTest, ScreenTextsAndPlainRectanglesShareOneCallUntilASpriteUnderThem) {
    struct Case {
        const char* name;
        Vector2 position, size; // of the sprite, drawn after the panel's second row
        int calls;              // beside the scene's
    };
    for (const Case c : {Case{"beside the panel", {130.0f, 0.0f}, {20.0f, 20.0f}, 2}, Case{"under the later rows", {0.0f, 0.0f}, {240.0f, 170.0f}, 3}}) {
        SCOPED_TRACE(c.name);
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>()->SetReferenceResolution({320.0f, 180.0f});
        const int alone = Frame().drawCalls;
        for (int i = 0; i < 4; ++i) {
            GameObject* row = CanvasNodes::Centered("Row", canvasObject, {0.0f, -60.0f + 40.0f * static_cast<float>(i)}, {200.0f, 30.0f});
            CanvasNodes::AddImage(row, Color(0.2f, 0.3f, 0.5f));
            CanvasNodes::AddLabel(CanvasNodes::Stretched("Label", row), i % 2 ? "Speed x1.0" : "속도 x1.0", 20.0f);
        }
        const GlRenderer::Stats panel = Frame();
        EXPECT_EQ(panel.textsDrawn, 4);
        EXPECT_EQ(panel.drawCalls, alone + 1);
        EXPECT_GT(WhitePixels(), 50);
        auto sprite = std::make_shared<Texture2D>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) sprite->SetPixel(x, y, 255, 255, 255, 60);
        GameObject* icon = CanvasNodes::Centered("Icon", canvasObject, c.position, c.size);
        CanvasNodes::AddImage(icon, Color::White(), sprite);
        icon->GetTransform()->SetSiblingIndex(2);
        EXPECT_EQ(Frame().drawCalls, alone + c.calls);
        // The rows drawn before the sprite show through it, the later ones lie over it: the order of the
        // quads that overlap is kept. (Row 0 is at the bottom, row 3 at the top, x = 70 clear of the texts.)
        const PngImage frame = window.backend->Renderer().ReadFrame();
        const auto red = [&](int x, int y) { return static_cast<int>(frame.pixels[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 3]); };
        const int rowRed = static_cast<int>(std::lround(0.2f * 255.0f));
        EXPECT_NEAR(red(70, 30), rowRed, 2) << "the top row, drawn after the sprite";
        if (c.calls == 3) EXPECT_GT(red(70, 150), rowRed + 20) << "the bottom row, under the sprite";
        else EXPECT_NEAR(red(70, 150), rowRed, 2);
        Destroy(canvasObject);
        Frame();
    }
}

} // namespace
