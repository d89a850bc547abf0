#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace engine;

namespace {

// A key that reached a scene: in which load of the run, and how many real seconds after that scene's first
// frame.
struct Press {
    int64_t load = 0;
    KeyCode key = KeyCode::None;
    double seconds = 0.0;
    bool operator==(const Press&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Press& press) {
    return out << "{load " << press.load << ", " << KeyCodeName(press.key) << ", " << press.seconds << " s}";
}

std::vector<Press> presses;

// Every test scene holds one: it notes the presses that reach its scene.
class PressRecorder : public Component {
protected:
    void Start() override { firstFrame = Time::RealtimeExact(); }
    void Update() override {
        for (const KeyEvent& event : Input::Frame().keysDown)
            presses.push_back({SceneManager::LoadCount(), event.key, Time::RealtimeExact() - firstFrame});
    }

private:
    double firstFrame = 0.0;
};

// Frames of 0.25 s add up exactly, so that a press is expected in one frame and no other.
constexpr float frameSeconds = 0.25f;

// One load of a scene and the frames it runs for.
struct Visit {
    const char* scene;
    int frames;
};

void RegisterScenes() {
    for (const char* name : {"ScriptSceneA", "ScriptSceneB", "ScriptSceneC"}) {
        SceneManager::Register(name, [] {
            GameObject::Create("recorder")->AddComponent<PressRecorder>();
            AudioSource* music = GameObject::Create("Music")->AddComponent<AudioSource>();
            music->SetClip(AudioClip::FromSamples("song", std::vector<float>(44100 * 8, 0.0f), 1, 44100));
            music->Play();
        });
    }
}

// Loads the scenes of visits in turn, the first before the first frame and each other one at the end of the
// last frame of the visit before, as the game loads them.
void RunVisits(Engine& engine, const std::vector<Visit>& visits) {
    engine.LoadSceneImmediately(visits.front().scene);
    for (size_t i = 0; i < visits.size(); ++i) {
        for (int frame = 1; frame <= visits[i].frames; ++frame) {
            if (frame == visits[i].frames && i + 1 < visits.size()) SceneManager::LoadScene(visits[i + 1].scene);
            engine.RunFrame();
        }
    }
}

} // namespace

TEST(InputScriptTest, SceneBlocksFireOnlyInTheirLoadAndCountFromItsFirstFrame) {
    RegisterScenes();
    struct Case {
        const char* name;
        std::function<void(InputScript&)> script;
        std::vector<Visit> visits;
        std::vector<Press> expected;
    };
    const Case cases[] = {
        {"a block waits for its scene, then counts from that scene's first frame",
         [](InputScript& s) {
             s.BeginSceneBlock("ScriptSceneB");
             s.KeyAtSceneTime(0.5, KeyCode::Space);
         },
         {{"ScriptSceneA", 8}, {"ScriptSceneB", 4}},
         {{2, KeyCode::Space, 0.5}}},
        {"blocks follow the loads in order, a scene's second block waits for its second load",
         [](InputScript& s) {
             s.BeginSceneBlock("ScriptSceneA");
             s.KeyAtSceneTime(0.25, KeyCode::LeftArrow);
             s.BeginSceneBlock("ScriptSceneB");
             s.KeyAtSceneTime(0.0, KeyCode::Space);
             s.BeginSceneBlock("ScriptSceneA");
             s.KeyAtSceneTime(0.5, KeyCode::RightArrow);
         },
         {{"ScriptSceneA", 4}, {"ScriptSceneB", 4}, {"ScriptSceneA", 4}},
         {{1, KeyCode::LeftArrow, 0.25}, {2, KeyCode::Space, 0.0}, {3, KeyCode::RightArrow, 0.5}}},
        {"a reload of the scene that runs is the next block's load",
         [](InputScript& s) {
             s.BeginSceneBlock("ScriptSceneA");
             s.KeyAtSceneTime(0.0, KeyCode::LeftArrow);
             s.BeginSceneBlock("ScriptSceneA");
             s.KeyAtSceneTime(0.25, KeyCode::RightArrow);
         },
         {{"ScriptSceneA", 2}, {"ScriptSceneA", 2}},
         {{1, KeyCode::LeftArrow, 0.0}, {2, KeyCode::RightArrow, 0.25}}},
        {"a scene between two blocks leaves the next one waiting for its own scene",
         [](InputScript& s) {
             s.BeginSceneBlock("ScriptSceneA");
             s.KeyAtSceneTime(0.0, KeyCode::LeftArrow);
             s.BeginSceneBlock("ScriptSceneB");
             s.KeyAtSceneTime(0.5, KeyCode::Space);
         },
         {{"ScriptSceneA", 2}, {"ScriptSceneC", 4}, {"ScriptSceneB", 4}},
         {{1, KeyCode::LeftArrow, 0.0}, {3, KeyCode::Space, 0.5}}},
        {"the presses of a block left before they came due never come",
         [](InputScript& s) {
             s.BeginSceneBlock("ScriptSceneA");
             s.KeyAtSceneTime(2.0, KeyCode::LeftArrow);
             s.BeginSceneBlock("ScriptSceneB");
             s.KeyAtSceneTime(0.5, KeyCode::Space);
         },
         {{"ScriptSceneA", 4}, {"ScriptSceneB", 12}},
         {{2, KeyCode::Space, 0.5}}},
        // The player starts with its scene: it is heard at 0.5 s in the scene's second frame.
        {"a block's audio times wait for its scene's player, not the same-named player of the scene before",
         [](InputScript& s) {
             s.BeginSceneBlock("ScriptSceneB");
             s.KeyAtAudioTime("Music", 0.5, KeyCode::Space);
         },
         {{"ScriptSceneA", 8}, {"ScriptSceneB", 8}},
         {{2, KeyCode::Space, 0.25}}},
        {"events in no block fire in any scene, their scene time counted in the scene that runs",
         [](InputScript& s) {
             s.KeyAtSceneTime(0.5, KeyCode::Space);
             s.KeyAtFrame(3, KeyCode::LeftArrow);
         },
         {{"ScriptSceneA", 1}, {"ScriptSceneB", 4}},
         {{2, KeyCode::LeftArrow, 0.25}, {2, KeyCode::Space, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend backend;
        backend.SetFrameTime(frameSeconds);
        Engine engine(backend);
        presses.clear();
        c.script(backend.Script());
        RunVisits(engine, c.visits);
        EXPECT_EQ(presses, c.expected);
    }
}
