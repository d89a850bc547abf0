#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/RenderSettings.h"
#include "engine/Transform.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SdlBackend.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

using namespace engine;

namespace {

// The faces of a flat-shaded ball that look toward the camera at the origin: a one-sided cap whose faces
// never cover one another, with normals up, down and to every side, and a colour of its own on each face.
std::shared_ptr<Mesh> FrontCap(Vector3 center) {
    const std::shared_ptr<Mesh> ball = MeshBuilder::Sphere(1.5f, Color::White(), Shading::Flat);
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    const std::vector<uint32_t>& all = ball->Indices();
    for (size_t i = 0; i + 2 < all.size(); i += 3) {
        const Vector3 normal = ball->Normals()[all[i]];
        const Vector3 toEye = Vector3::Zero() - (center + ball->Positions()[all[i]]);
        if (normal.x * toEye.x + normal.y * toEye.y + normal.z * toEye.z <= 0.0f) continue;
        const float shade = static_cast<float>(i % 7) / 7.0f;
        for (int k = 0; k < 3; ++k) {
            indices.push_back(static_cast<uint32_t>(positions.size()));
            positions.push_back(ball->Positions()[all[i + static_cast<size_t>(k)]]);
            normals.push_back(normal);
            colors.push_back(Color(0.9f, 0.3f + 0.6f * shade, 0.5f, 1.0f));
        }
    }
    auto cap = std::make_shared<Mesh>("Cap");
    cap->Set(std::move(positions), std::move(normals), std::move(colors), std::move(indices));
    return cap;
}

struct FogCase {
    const char* name;
    bool fog;
    FogMode mode;
};

void PrintTo(const FogCase& fog, std::ostream* out) { *out << fog.name; }

// A flat-shaded mesh drawn opaque (its back faces culled, its faces' light worked out once at a corner) and
// drawn transparent but fully opaque (both sides, the light worked out at each pixel) must look the same,
// under a light from above and a three-colour ambient light, with each kind of fog.
class FaceLightTest : public testing::TestWithParam<FogCase> {
protected:
    void SetUp() override {
        if (!window.Open()) GTEST_SKIP() << "no OpenGL context on this machine";
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
        sun->AddComponent<Light>()->SetColor(Color(1.0f, 0.95f, 0.8f));
        RenderSettings::SetAmbientMode(AmbientMode::Trilight);
        RenderSettings::SetAmbientSkyColor({0.55f, 0.6f, 0.7f});
        RenderSettings::SetAmbientEquatorColor({0.4f, 0.4f, 0.42f});
        RenderSettings::SetAmbientGroundColor({0.25f, 0.22f, 0.2f});
        const FogCase& fog = GetParam();
        RenderSettings::SetFog(fog.fog);
        RenderSettings::SetFogMode(fog.mode);
        RenderSettings::SetFogColor(Color(0.3f, 0.5f, 0.8f));
        RenderSettings::SetFogStartDistance(2.0f);
        RenderSettings::SetFogEndDistance(9.0f);
        RenderSettings::SetFogDensity(0.12f);
        const Vector3 center{0.4f, -0.3f, 5.0f};
        GameObject* node = GameObject::Create("Cap");
        node->GetTransform()->SetPosition(center);
        node->AddComponent<MeshFilter>()->SetSharedMesh(FrontCap(center));
        renderer = node->AddComponent<MeshRenderer>();
    }
    void TearDown() override {
        window.Close();
        RenderSettings::SetFog(false);
    }
    PngImage Drawn(RenderMode mode) {
        renderer->SetSharedMaterial(Material::Create("Cap", Color::White(), mode));
        window.engine->RunFrame();
        return window.backend->Renderer().ReadFrame();
    }

    HiddenWindow window;
    MeshRenderer* renderer = nullptr;
};

TEST_P(FaceLightTest, OpaqueFacesAreLitAsWhenLitAtEachPixel) {
    const PngImage opaque = Drawn(RenderMode::Opaque);
    const PngImage blended = Drawn(RenderMode::Transparent);
    ASSERT_EQ(opaque.pixels.size(), blended.pixels.size());
    int covered = 0, apart = 0, largest = 0;
    for (size_t i = 0; i + 2 < opaque.pixels.size(); i += 3) {
        if (opaque.pixels[i] + opaque.pixels[i + 1] + opaque.pixels[i + 2] > 0) ++covered;
        int difference = 0;
        for (size_t k = 0; k < 3; ++k) difference = std::max(difference, std::abs(int(opaque.pixels[i + k]) - int(blended.pixels[i + k])));
        if (difference > 1) ++apart;
        largest = std::max(largest, difference);
    }
    EXPECT_GT(covered, 3000) << "the cap should fill a good part of the picture";
    // The blend of a fully opaque colour may round it by one level; any fault in the light is far more.
    EXPECT_EQ(apart, 0) << "largest difference " << largest;
}

INSTANTIATE_TEST_SUITE_P(Fogs, FaceLightTest,
                         testing::Values(FogCase{"NoFog", false, FogMode::Linear}, FogCase{"Linear", true, FogMode::Linear},
                                         FogCase{"Exponential", true, FogMode::Exponential},
                                         FogCase{"ExponentialSquared", true, FogMode::ExponentialSquared}),
                         [](const testing::TestParamInfo<FogCase>& info) { return std::string(info.param.name); });

} // namespace
