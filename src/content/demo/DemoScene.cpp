/*
 * Builds the showcase scene from code: global render settings first, then camera, sun, meshes,
 * world text, screen interface and music. Small helpers create the mesh objects and interface
 * rects, and Build puts components on what they return. After that the scene runs through its
 * components: Spinner turns the primitives, MeshSwapper changes one mesh, and DemoStatus starts
 * the song and writes the two labels. Build must therefore hand DemoStatus its source and labels,
 * and link the button to it, once those objects exist.
 */
#include "content/demo/DemoScene.h"

#include "content/demo/DemoStatus.h"
#include "content/demo/MeshSwapper.h"
#include "content/demo/Spinner.h"

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/GroundShadow.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/RectTransform.h"
#include "engine/RenderSettings.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/StaticBatching.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cmath>
#include <vector>

namespace orbeat {

using namespace engine;

namespace {

constexpr const char* SongPath = "Tracks/Stage1_wav";

// Creates an object that draws one mesh with one material. The position is local to the parent,
// and without a parent the object stands on its own. Passing the same mesh and material pointers
// again, as the pillars and the crowd do, shares them between objects instead of copying them.
GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       Vector3 position, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

// A short arpeggio in A minor, eight seconds, for machines without the packaged songs.
std::shared_ptr<AudioClip> GeneratedTune() {
    const int rate = 44100;
    const double seconds = 8.0;
    const double notes[] = {220.0, 261.63, 329.63, 392.0, 440.0, 392.0, 329.63, 261.63};
    // Two floats per frame, left and right interleaved: 8 s at 44100 Hz gives 352800 frames and
    // 705600 samples.
    std::vector<float> samples(static_cast<size_t>(seconds * rate) * 2);
    const double step = 0.25;
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A note lasts 0.25 s, so the eight notes take 2 s and the pattern runs four times in the
        // clip. Frame 11025 is t = 0.25 and picks note 1, 261.63 Hz.
        const auto index = static_cast<size_t>(t / step) % 8;
        const double local = std::fmod(t, step);
        // The second factor lifts the note from zero to full level in 2.5 ms, which softens the
        // start of a note. The first lets it die away to about a tenth, exp(-2.25), by the end of
        // its 0.25 s.
        const double envelope = std::exp(-local * 9.0) * std::min(1.0, local * 400.0);
        const double v = std::sin(2.0 * Mathf::PI * notes[index] * t) * envelope * 0.25;
        samples[i * 2] = samples[i * 2 + 1] = static_cast<float>(v);
    }
    return AudioClip::FromSamples("DemoTune", std::move(samples), 2, rate);
}

// Places a rect of fixed size: both anchors are the same point, so size is the rect's own width
// and height and does not stretch with the parent. The position runs from that anchor point to the
// pivot, with y pointing up, so rects hung from the top edge use negative y.
RectTransform* UiRect(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// The text sits on a child object of its own with box as its rect; auto fit is on for labels made
// here, so size is the font size asked for rather than a promise.
TextLabel* UiText(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
                  Vector2 pivot, Vector2 position, Vector2 box, TextAlignment alignment) {
    GameObject* object = GameObject::Create(name, parent);
    UiRect(object, anchor, pivot, position, box);
    auto* label = object->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetAutoFit(true);
    return label;
}

} // namespace

// The lambda calls Build with its default arguments, so the scene loaded by name has no crowd; a
// caller that wants the load calls Build itself.
void DemoScene::Register() { SceneManager::Register(Name, [] { Build(); }); }

// Changes global quality and render settings as well as adding objects, so these outlast the call.
// Zero or a negative extraMeshes leaves the crowd out, and batch then has no effect.
void DemoScene::Build(int extraMeshes, bool batch) {
    // The showcase shows what the renderer can: ground shadows, the sun in the sky, smoothed edges.
    QualitySettings::SetLevel(2);
    // Set after the level, so that a sample count belonging to the level cannot replace this one.
    QualitySettings::SetAntiAliasing(4);
    // Has to come before the setters below, since it would wipe out what they set.
    RenderSettings::Reset();
    RenderSettings::SetSkyMode(SkyMode::Procedural);
    RenderSettings::SetSkyTopColor({0.18f, 0.32f, 0.62f});
    RenderSettings::SetSkyHorizonColor({0.86f, 0.78f, 0.72f});
    RenderSettings::SetSkyBottomColor({0.3f, 0.28f, 0.3f});
    RenderSettings::SetAmbientMode(AmbientMode::Trilight);
    RenderSettings::SetAmbientSkyColor({0.42f, 0.48f, 0.62f});
    RenderSettings::SetAmbientEquatorColor({0.4f, 0.36f, 0.34f});
    RenderSettings::SetAmbientGroundColor({0.2f, 0.18f, 0.16f});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::ExponentialSquared);
    // With the squared exponential, the share of an object's own colour left at distance d is
    // exp(-(0.035 d)^2): about 0.86 at the primitives, 11 units from the camera, and about 0.01 at
    // the last pillars, some 60 units away. The fog colour below equals the sky's horizon colour,
    // so far things melt into the sky without an edge.
    RenderSettings::SetFogDensity(0.035f);
    RenderSettings::SetFogColor({0.86f, 0.78f, 0.72f});

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0.0f, 3.2f, -11.0f});
    cameraObject->GetTransform()->LookAt({0.0f, 1.4f, 0.0f});
    cameraObject->AddComponent<Camera>()->SetFieldOfView(50.0f);

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({40.0f, 30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->SetColor({1.0f, 0.95f, 0.85f});
    light->SetIntensity(1.1f);

    // Ground and a row of pillars that fade into the fog.
    GameObject* world = GameObject::Create("World");
    // The box is 0.2 thick and centred at y = -0.1, which puts its top at y = 0. The heights of
    // the pillars, shadows and crowd below count on that.
    MeshObject("Ground", MeshBuilder::Box({60.0f, 0.2f, 80.0f}), Material::Create("Ground", {0.45f, 0.62f, 0.4f}),
               {0.0f, -0.1f, 20.0f}, world);
    auto pillarMesh = MeshBuilder(Shading::Flat).AddCylinder(0.5f, 4.0f, 8).Build("Pillar");
    auto pillarMaterial = Material::Create("Pillar", {0.85f, 0.82f, 0.78f});
    for (int i = 0; i < 8; ++i) {
        MeshObject("Pillar", pillarMesh, pillarMaterial, {-9.0f, 2.0f, static_cast<float>(i) * 7.0f}, world);
        MeshObject("Pillar", pillarMesh, pillarMaterial, {9.0f, 2.0f, static_cast<float>(i) * 7.0f}, world);
    }

    // Every primitive, smooth and flat, on a row.
    std::vector<Vector2> star;
    // Ten corners 36 degrees apart, starting straight up, alternate between the outer radius 0.8
    // and the inner 0.35, giving five points. Corner 0 is (0, 0.8); corner 1 lies at 126 degrees
    // on the inner circle.
    for (int i = 0; i < 10; ++i) {
        const float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
        const float r = i % 2 == 0 ? 0.8f : 0.35f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    struct Primitive {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Color color;
    };
    const Primitive primitives[] = {
        {"Box", MeshBuilder(Shading::Flat).AddBox({1.2f, 1.2f, 1.2f}).Build("Box"), {0.9f, 0.35f, 0.3f}},
        {"Rounded box", MeshBuilder().AddRoundedBox({1.3f, 1.3f, 1.3f}, 0.3f).Build("RoundedBox"), {0.95f, 0.65f, 0.25f}},
        {"Sphere", MeshBuilder().AddSphere(0.7f).Build("Sphere"), {0.95f, 0.9f, 0.35f}},
        {"Cylinder", MeshBuilder().AddCylinder(0.55f, 1.4f).Build("Cylinder"), {0.4f, 0.8f, 0.4f}},
        {"Cone", MeshBuilder(Shading::Flat).AddCone(0.7f, 1.5f, 12).Build("Cone"), {0.3f, 0.75f, 0.85f}},
        {"Capsule", MeshBuilder().AddCapsule(0.45f, 1.6f).Build("Capsule"), {0.35f, 0.45f, 0.9f}},
        {"Torus", MeshBuilder().AddTorus(0.55f, 0.2f).Build("Torus"), {0.65f, 0.4f, 0.9f}},
        {"Star", MeshBuilder(Shading::Flat).AddExtrusion(star, 0.35f).Build("Star"), {0.95f, 0.45f, 0.7f}},
    };
    GameObject* row = GameObject::Create("Primitives");
    for (size_t i = 0; i < std::size(primitives); ++i) {
        // Eight primitives 2 units apart run from x = -7 to x = 7, centred before the camera. A
        // ninth would need a new start value to keep the row centred.
        const float x = -7.0f + 2.0f * static_cast<float>(i);
        GameObject* object = MeshObject(primitives[i].name, primitives[i].mesh,
                                        Material::Create(primitives[i].name, primitives[i].color), {x, 1.2f, 0.0f}, row);
        // Index 6 is the torus, tilted further than the others. The test goes by position in the
        // array, so reordering the primitives moves the steep tilt to another shape.
        object->GetTransform()->SetEulerAngles({i == 6 ? 60.0f : 15.0f, 25.0f, 0.0f});
        auto* spinner = object->AddComponent<Spinner>();
        // Speeds climb from 25 to 60 degrees per second along the row, so the shapes drift out of
        // step.
        spinner->degreesPerSecond = 25.0f + 5.0f * static_cast<float>(i);
        // The shadow goes on an upright holder so that it lies on the ground however the mesh turns.
        GameObject* holder = GameObject::Create("Shadow", row);
        holder->GetTransform()->SetPosition({x, 1.2f, 0.0f});
        auto* shadow = holder->AddComponent<GroundShadow>();
        shadow->SetRadius(0.8f);
        // The holder is at height 1.2, so an offset of 1.19 leaves the shadow 0.01 above the
        // ground's top, clear of the surface it would otherwise share a plane with.
        shadow->SetOffset(1.19f);
        shadow->SetStrength(0.45f);
    }

    // A glass sphere in front and a mesh that swaps between a box and a sphere.
    auto glass = Material::Create("Glass", {0.6f, 0.85f, 1.0f, 0.35f}, RenderMode::Transparent);
    MeshObject("Glass sphere", MeshBuilder().AddSphere(1.1f, 32, 20).Build("GlassSphere"), glass, {-2.0f, 1.4f, -3.5f});
    auto glow = Material::Create("Glow", {1.0f, 0.85f, 0.4f});
    glow->SetEmission({0.45f, 0.3f, 0.05f});
    GameObject* swapped = MeshObject("Swapped mesh", MeshBuilder(Shading::Flat).AddBox({0.9f, 0.9f, 0.9f}).Build("SwapBox"), glow,
                                     {2.5f, 1.0f, -3.5f});
    auto* swapper = swapped->AddComponent<MeshSwapper>();
    // The first entry is the box the filter already holds, so the swapper's first step changes
    // nothing and the box keeps its place in the cycle.
    swapper->meshes = {swapped->GetComponent<MeshFilter>()->SharedMesh(), MeshBuilder().AddSphere(0.55f).Build("SwapSphere"),
                       MeshBuilder(Shading::Flat).AddCone(0.55f, 1.0f, 6).Build("SwapCone")};
    swapped->AddComponent<Spinner>()->degreesPerSecond = 90.0f;

    // The benchmark's load: a grid of small boxes behind the row, a few shared materials.
    if (extraMeshes > 0) {
        GameObject* crowd = GameObject::Create("Crowd");
        auto cube = MeshBuilder(Shading::Flat).AddBox({0.3f, 0.3f, 0.3f}).Build("CrowdBox");
        std::vector<std::shared_ptr<Material>> materials;
        for (int m = 0; m < 4; ++m)
            materials.push_back(Material::Create("Crowd" + std::to_string(m), {0.5f + 0.12f * static_cast<float>(m), 0.5f, 0.8f - 0.12f * static_cast<float>(m)}));
        const int columns = 50;
        for (int i = 0; i < extraMeshes; ++i) {
            // Boxes fill rows of 50 from left to right, then step back by 0.6. Box 120 is column
            // 20 of row 2: x = -2, z = 5.2, with material 120 % 4 = 0.
            const float x = -12.0f + 0.5f * static_cast<float>(i % columns);
            const float z = 4.0f + 0.6f * static_cast<float>(i / columns);
            MeshObject("Crowd box", cube, materials[static_cast<size_t>(i) % materials.size()],
                       {x, 0.15f + 0.1f * std::sin(static_cast<float>(i)), z}, crowd);
        }
        // Runs after the loop because it combines the boxes already under the crowd. They have no
        // Spinner or other component that moves them, which combining relies on.
        if (batch) StaticBatching::Combine(crowd);
    }

    // World text above the row, facing the camera.
    GameObject* sign = GameObject::Create("World text");
    sign->GetTransform()->SetPosition({0.0f, 3.3f, 1.0f});
    auto* signText = sign->AddComponent<TextLabel>();
    signText->SetText("안녕하세요, 오르비트!\nHello from the world");
    signText->SetFontSize(60.0f);
    signText->SetColor(1.0f, 1.0f, 1.0f, 1.0f);

    // The screen's user interface.
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1920.0f, 1080.0f});
    canvas->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<RectTransform>();

    GameObject* banner = GameObject::Create("Banner", canvasObject);
    UiRect(banner, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -40.0f}, {900.0f, 150.0f});
    banner->AddComponent<Image>()->SetColor({0.08f, 0.1f, 0.18f, 0.6f});
    UiText(banner, "Title", "오르비트 렌더러 쇼케이스\nOrbeat renderer showcase", 52.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
           {860.0f, 140.0f}, TextAlignment::Left);

    // Hangs from the same corner as the banner, which ends 190 units below the top edge (40 +
    // 150), so -205 leaves a gap of 15. DemoStatus replaces this text once it updates.
    TextLabel* songLabel = UiText(canvasObject, "Song position", "노래를 읽는 중 · Loading the song", 34.0f, {0.0f, 1.0f},
                                  {0.0f, 1.0f}, {40.0f, -205.0f}, {900.0f, 56.0f}, TextAlignment::Left);
    songLabel->SetColor(1.0f, 1.0f, 0.85f, 1.0f);

    GameObject* buttonObject = GameObject::Create("Button", canvasObject);
    UiRect(buttonObject, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {560.0f, 120.0f});
    auto* buttonImage = buttonObject->AddComponent<Image>();
    buttonImage->SetColor({0.95f, 0.45f, 0.35f, 1.0f});
    auto* button = buttonObject->AddComponent<Button>();
    button->SetHighlightedColor({1.2f, 1.2f, 0.9f});
    button->SetPressedColor({0.6f, 0.6f, 0.6f});
    TextLabel* buttonText = UiText(buttonObject, "Label", "눌러 보세요 · Press me", 44.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                   {520.0f, 100.0f}, TextAlignment::Center);
    buttonText->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Starts empty, as DemoStatus writes the first count in its Start. The button's top is at 60 +
    // 120 = 180, so the label at 190 clears it by 10.
    TextLabel* clickLabel = UiText(canvasObject, "Clicks", "", 34.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 190.0f},
                                   {700.0f, 50.0f}, TextAlignment::Center);

    // The song at pitch 1.5.
    GameObject* musicObject = GameObject::Create("Music");
    auto* music = musicObject->AddComponent<AudioSource>();
    // The clip may still be loading here, so nothing is played yet; DemoStatus waits for it and
    // then calls Play. The generated tune stands in only when the packaged song does not exist,
    // not when its loading fails.
    music->SetClip(Resources::Exists(SongPath) ? Resources::LoadAudioClip(SongPath) : GeneratedTune());
    music->SetPitch(1.5f);
    music->SetLoop(true);
    auto* status = musicObject->AddComponent<DemoStatus>();
    status->music = music;
    status->songLabel = songLabel;
    status->clickLabel = clickLabel;
    // The handler keeps a Ref and tests it before use, so a click that comes when the status
    // component is gone does nothing.
    button->OnClick().Add([status = Ref<DemoStatus>(status)] {
        if (status) status->CountClick();
    });
}

} // namespace orbeat
