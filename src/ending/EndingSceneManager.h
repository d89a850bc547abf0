#pragma once

#include "core/SceneSingleton.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <string>
#include <utility>
#include <vector>

namespace orbeat {

class TextChanger;

// The ending show of "EndingScene": on entry it records the endings the player has earned, then plays the
// ending song through the music clock and, by the number of beat impulses since the song (re)started, lets
// the four characters dance and turn, drops the monster group in and out, glides the camera between its two
// framings, fades the thank-you texts in and out and fires the overlay's confetti twice. The show loops with
// its song until the back button or Escape takes the player back to the world map.
class EndingSceneManager : public SceneSingleton<EndingSceneManager> {
public:
    // Scene content, set by the scene builder.
    std::vector<engine::Ref<engine::Animator>> characterAnimators; // the dancers; the turns turn their nodes
    std::vector<engine::Ref<engine::Animator>> monsterAnimators;
    engine::Ref<engine::Transform> monsterParentTrans; // carries the monsters; moves down and up
    engine::Ref<engine::Transform> cameraTrans;
    // The camera's framings: local positions and local Euler angles (degrees); 0 is the start framing.
    std::vector<engine::Vector3> cameraPositions;
    std::vector<engine::Vector3> cameraEulerAngles;
    // Index 0 to 3 fade in on beats 64, 96, 128 and 160; index 2 shows "ED_Thank"; the last one is hidden.
    std::vector<engine::Ref<TextChanger>> texts;
    engine::Ref<engine::GameObject> backButton;

    // The ending's tempo in hundreds of beats per minute (97 per minute), also the animators' "bPM".
    static constexpr float bPM = 0.97f;
    // The clock's quarter note, microseconds: the whole part of 600000 / bPM.
    static constexpr int microSecond = 618556;
    // World position of the monster node at the start, high above the stage, and how far each of its moves
    // carries it (down on beat 240, up again on beat 320).
    static constexpr engine::Vector3 monsterStartPosition{0.0f, 18.0f, 6.0f};
    static constexpr float monsterMoveDistance = 16.0f;
    // Smoothing time of the camera's glide, seconds of scaled time.
    static constexpr float cameraSmoothTime = 0.1f;
    // The text keys the show sets.
    static constexpr const char* thankKey = "ED_Thank";
    static constexpr const char* yellowKeys[2] = {"ED_Yellow0", "ED_Yellow1"};

    // Beat impulses handled since the music (re)started: the beat the next impulse plays.
    int BeatCount() const { return beatCount; }
    // The framings' rotations, made at the first frame from cameraEulerAngles.
    const std::vector<engine::Quaternion>& CameraQuaternions() const { return cameraQuaternions; }

    // The music clock's beat impulse: what the choreography does on this beat, then on to the next.
    void OnBeatImpulseEvent();
    // The end of the song: the show starts again from beat 0 (poses, camera and texts stay as they are).
    void OnMusicEndEvent();
    // The back button, and Escape: back to the world map at once.
    void OnBackButtonClick();

protected:
    void Awake() override;
    // Endings earned, texts, overlay, tempo, music, camera and monsters set up; the song starts once loaded.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartMusic();
    // Turns trans by angle degrees about up (down when isReverse) at 45° a beat × speedChangeFactor.
    engine::Routine RotateToTheBeat(engine::Ref<engine::Transform> trans, float angle, bool isReverse,
                                    float speedChangeFactor);
    // Moves trans by moveDistance along axis at one unit a beat.
    engine::Routine PositionChange(engine::Ref<engine::Transform> trans, engine::Vector3 axis, float moveDistance);
    // Glides the camera to framing index; a new glide replaces the one running.
    engine::Routine CameraMoveRoutine(int index);
    // Fade text in (or out) over 4 s of scaled time, white all the while.
    engine::Routine TextFadeOn(engine::Ref<TextChanger> text) { return TextFade(std::move(text), true); }
    engine::Routine TextFadeOff(engine::Ref<TextChanger> text) { return TextFade(std::move(text), false); }
    engine::Routine TextFade(engine::Ref<TextChanger> text, bool isFadeIn);

    void TurnCharacters(float angle, bool isReverse, float speedChangeFactor);
    void TriggerAll(const std::vector<engine::Ref<engine::Animator>>& animators, const std::string& trigger);
    void CameraMove(int index);
    void FadeInText(int index);
    void MoveMonsters(engine::Vector3 axis);
    void PlayParticles(bool reset);

    std::vector<engine::Quaternion> cameraQuaternions;
    int beatCount = 0;
    engine::RoutineHandle cameraMove;
};

} // namespace orbeat
