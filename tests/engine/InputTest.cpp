/*
 * Checks scripted input as components see it: keys and text planned by frame number or by a named
 * audio source's position, then the selected element and key names. Fixture tests fill the
 * backend's script first, step the engine with Frames, and compare what a probe noted in its
 * Update.
 */
#include "support/EngineFixture.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"

#include <vector>

using namespace engine;

namespace {

// Notes the frame in which each key arrives and the audio position then.
class KeyWatcher : public Component {
public:
    std::vector<std::pair<int64_t, std::string>> seen;
    AudioSource* source = nullptr;

protected:
    void Update() override {
        // Either condition is enough, and a frame adds at most one entry however many keys go down
        // in it.
        if (Input::AnyKeyDown() || !Input::InputString().empty())
            seen.emplace_back(Time::FrameCount(), Input::InputString());
    }
};

class InputTest : public EngineTest {};

} // namespace

TEST_F(InputTest, ScriptedKeysArriveInTheirFrameAndTypeTheirCharacters) {
    backend.Script().KeyAtFrame(3, KeyCode::Space);
    // Shares frame 3 with the space and types nothing, so the one entry for that frame holds just
    // " ".
    backend.Script().KeyAtFrame(3, KeyCode::UpArrow);
    backend.Script().TextAtFrame(5, "ab");
    KeyWatcher* watcher = GameObject::Create("w")->AddComponent<KeyWatcher>();
    Frames(6);
    ASSERT_EQ(watcher->seen.size(), 2u);
    EXPECT_EQ(watcher->seen[0], (std::pair<int64_t, std::string>{3, " "}));
    EXPECT_EQ(watcher->seen[1], (std::pair<int64_t, std::string>{5, "ab"}));
}

TEST_F(InputTest, AudioTimedPressComesInTheFirstFrameThePlayerReachesIt) {
    GameObject* player = GameObject::Create("Music");
    AudioSource* source = player->AddComponent<AudioSource>();
    // Four seconds of silent mono, so the press at 1.0 s falls well inside the clip.
    source->SetClip(AudioClip::FromSamples("c", std::vector<float>(44100 * 4, 0.0f), 1, 44100));
    source->Play();
    backend.Script().KeyAtAudioTime("Music", 1.0, KeyCode::Space);
    struct Probe : Component {
        AudioSource* source = nullptr;
        float positionAtPress = -1.0f;
        float positionBefore = -1.0f;
        void Update() override {
            if (Input::GetKeyDown(KeyCode::Space)) positionAtPress = source->Time();
            else if (positionAtPress < 0.0f) positionBefore = source->Time();
        }
    };
    Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
    probe->source = source;
    Frames(90);
    // The starting -1 fails here if the press never came.
    EXPECT_GE(probe->positionAtPress, 1.0f);
    EXPECT_LT(probe->positionBefore, 1.0f);
}

TEST_F(InputTest, SelectedElementIsClearedWhenItIsDestroyed) {
    GameObject* button = GameObject::Create("button");
    Input::SetSelectedElement(button);
    EXPECT_EQ(Input::SelectedElement(), button);
    Destroy(button);
    // Destruction takes effect at the end of a frame, so one has to run before the selection reads
    // null.
    Frames(1);
    EXPECT_EQ(Input::SelectedElement(), nullptr);
}

TEST(KeyCodeTest, NamesRoundTrip) {
    for (const char* name : {"space", "return", "escape", "up", "down", "left", "right", "a", "z", "0", "9", "f12"}) {
        const auto key = KeyCodeFromName(name);
        ASSERT_TRUE(key.has_value()) << name;
        EXPECT_EQ(KeyCodeName(*key), name);
    }
    EXPECT_FALSE(KeyCodeFromName("f13").has_value());
    EXPECT_FALSE(KeyCodeFromName("spacebar").has_value());
    EXPECT_EQ(KeyTypedText(KeyCode::Return), "\n");
    EXPECT_EQ(KeyTypedText(KeyCode::UpArrow), "");
}
