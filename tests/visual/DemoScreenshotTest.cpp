#include "content/demo/DemoScene.h"
#include "content/demo/DemoStatus.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/QualitySettings.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The OpenGL driver (Mesa) leaves a few allocations behind in libraries it unloads at exit, where the leak
// checker can no longer name them; the leak check of this program would only report those.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

using namespace engine;

namespace {

// A rectangle of an image in pixels, rows counted from the top.
struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox FromScreen(Rect r, int height) {
    return {static_cast<int>(r.x), height - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
            height - static_cast<int>(r.y)};
}

// Pixels inside box that differ clearly between two frames of the same size.
int ChangedPixels(const PngImage& a, const PngImage& b, PixelBox box) {
    int changed = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, a.height); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, a.width); ++x) {
            const size_t ia = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * static_cast<size_t>(a.channels);
            const size_t ib = (static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * static_cast<size_t>(b.channels);
            int difference = 0;
            for (int k = 0; k < 3; ++k) difference += std::abs(int(a.pixels[ia + static_cast<size_t>(k)]) - int(b.pixels[ib + static_cast<size_t>(k)]));
            if (difference > 90) ++changed;
        }
    return changed;
}

class DemoScreenshotTest : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        orbeat::DemoScene::Register();
        const auto [width, height] = GetParam();
        file = std::filesystem::path(testing::TempDir()) / ("orbeat-demo-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        SdlBackendOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.screenshotFile = file;
        options.screenshotFrame = 12;
        options.audio.openOutput = false;
        try {
            backend = std::make_unique<SdlBackend>(options);
        } catch (const BackendError& error) {
            GTEST_SKIP() << "no OpenGL context here: " << error.what();
        }
        QualitySettings::SetTargetFrameRate(0);
        QualitySettings::SetVSyncCount(0);
    }

    std::filesystem::path file;
    std::unique_ptr<SdlBackend> backend;
};

// The showcase drawn offscreen: a real picture, with the texts of the screen and of the world where their
// labels stand (clearing the texts changes exactly those places).
TEST_P(DemoScreenshotTest, DemoSceneIsDrawnWithItsTextsWhereTheLabelsAre) {
    const auto [width, height] = GetParam();
    Engine engine(*backend);
    engine.LoadSceneImmediately(orbeat::DemoScene::Name);
    engine.Run(12);
    ASSERT_TRUE(backend->ScreenshotSaved()) << backend->ScreenshotError();
    PngImage shot;
    std::string error;
    ASSERT_TRUE(PngFile::Read(file, shot, error)) << error;
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);

    // Not blank: many colours, and both light and dark.
    std::set<uint32_t> colours;
    int darkest = 255 * 3, lightest = 0;
    for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
        const int r = shot.pixels[i], g = shot.pixels[i + 1], b = shot.pixels[i + 2];
        colours.insert(static_cast<uint32_t>(r << 16 | g << 8 | b));
        darkest = std::min(darkest, r + g + b);
        lightest = std::max(lightest, r + g + b);
    }
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(lightest - darkest, 300);

    // Where each label is, then the same frame without any text.
    struct Place {
        std::string name;
        PixelBox box;
    };
    std::vector<Place> places;
    for (const char* name : {"Title", "Song position", "Label"}) {
        GameObject* object = engine.Find(name);
        ASSERT_NE(object, nullptr) << name;
        RectTransform::Placement placement;
        ASSERT_TRUE(object->GetComponent<RectTransform>()->ScreenPlacement(placement)) << name;
        places.push_back({name, FromScreen(placement.rect, height)});
    }
    GameObject* sign = engine.Find("World text");
    ASSERT_NE(sign, nullptr);
    const Vector3 signOnScreen = Camera::Main()->WorldToScreenPoint(sign->GetTransform()->Position());
    const float signHeight = static_cast<float>(height) * 0.12f;
    places.push_back({"World text", FromScreen({signOnScreen.x - signHeight * 1.5f, signOnScreen.y - signHeight * 0.5f,
                                                signHeight * 3.0f, signHeight}, height)});
    engine.FindObjectOfType<orbeat::DemoStatus>()->SetEnabled(false); // it would write its texts again
    for (TextLabel* label : engine.FindObjectsOfType<TextLabel>()) label->SetText("");
    Time::SetTimeScale(0.0f); // the spinning meshes hold still for the comparison frame
    engine.RunFrame();
    const PngImage before = backend->Renderer().ReadFrame();
    engine.RunFrame();
    const PngImage textless = backend->Renderer().ReadFrame();
    Time::SetTimeScale(1.0f);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const int area = (place.box.x1 - place.box.x0) * (place.box.y1 - place.box.y0);
        ASSERT_GT(area, 0);
        const int changed = ChangedPixels(shot, textless, place.box);
        EXPECT_GT(changed, 150);
        EXPECT_GT(changed, area / 100);
    }
    // With the texts gone, two still frames are the same: the difference above came from the texts.
    EXPECT_EQ(ChangedPixels(before, textless, {0, 0, width, height}), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DemoScreenshotTest, testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
