#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"
#include "music/SongLoadError.h"
#include "engine/AudioSource.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orbeat {

// The song's clock of the play, latency and ending scenes (one per scene, on the scene object that carries
// the song's audio player). Each frame it turns the player's playback position (where the song is heard at
// the frame's moment) into a smoothed, never-decreasing song time (song seconds), the song distance (song
// time × speed factor), their steps since the last frame, running means of the step, and one beat impulse
// per quarter note. It owns the
// song's pitch and the global time scale: pitch from ManualStart on, 0 while paused, 1 again once the
// clock is destroyed.
class MusicManager : public SceneSingleton<MusicManager> {
public:
    // Raised once when the song has ended and no play is in progress (song time then equals the clip's
    // length). Subscribers add and remove themselves.
    engine::Event<> OnMusicFinishedEvent;
    // The beat impulse: at most once per frame, once per quarter note, in the frame nearest to the beat as
    // the player hears it. Impulse 0 comes in the first playing frames.
    engine::Event<> OnBeatImpulseEvent;

    // How the clock learns whether a play is in progress (the play flow builds on the clock, so the clock
    // does not know it): the play flow sets this when it is created, to a test that is true while a play
    // flow is present and its play is not finished; the test must stay safe once the play flow is gone
    // (test its instance through Ins, capture no pointer). Empty, or false, means no play is in progress:
    // the end of the audio finishes the clock. While true, the clock runs on frame time after the audio
    // has ended, until the play ends.
    static inline std::function<bool()> isPlayInProgress;

    // Prepares the clock and loads the song, without starting it. stageNumber picks the clip by the track
    // type ("Tracks/Stage{n}_wav", "Tracks/Tutorial{n}_wav", "Tracks/StageSpecial{n}_wav"; Latency uses the
    // clip already on the audio player). songSpeed is in tenths of normal speed (pitch = songSpeed × 0.1);
    // the latency is in song seconds; microSecond is the length of a quarter note in microseconds; the
    // speed factor is distance units per song second. Sets the music volume, the player's pitch and the
    // global time scale (to the pitch). Throws SongLoadError naming the path when the clip is missing or
    // has already failed to decode, engine::MissingReference when the object has no audio player.
    void ManualStart(int stageNumber, int songSpeed, float newAdjustedLatency, int microSecond,
                     float newSpeedFactor, TrackType newTrackType);
    // The resource path of the song of a track.
    static std::string SongResourcePath(TrackType trackType, int stageNumber);

    // Applies the music volume setting (0..10) × 0.1 to the audio player, × 0.8 in the latency scene.
    void SetAudioVolume();
    // Starts the song; the clock runs from the next frame step. Wait for IsAudioLoaded first.
    void Play();
    // Stops the clock and the song at once.
    void Stop();
    // Stops the clock at once and fades the song out from the volume it plays at, over at most half a second
    // of real time; the player is left stopped at the music volume setting.
    void SmoothStop();
    // Time scale 0; a running clock pauses with its song.
    void PauseIfPlaying();
    // Time scale back to the pitch; a paused clock resumes with its song.
    void UnpauseIfPaused();
    // Back to ready for a retry: song stopped (a fade still running ends, at the music volume), clock, means and
    // beat count at 0, time scale = pitch, neither playing nor paused. Clip, pitch, tempo, latency, length,
    // volume and both callback lists stay.
    void ResetToReadyState();
    // The latency in song seconds for the next start (a retry after the latency setting changed).
    void SetAdjustedLatency(float value) { adjustedLatency = value; }
    // True once the clip's audio data has loaded.
    bool IsAudioLoaded();
    // True when the clip could not be decoded (or no clip is set): IsAudioLoaded will never become true.
    bool IsLoadFailed() const;
    // Throws the SongLoadError naming the song's path when IsLoadFailed; nothing otherwise.
    void ThrowIfLoadFailed() const;
    // The message of that error, or "" when the song has not failed to load.
    std::string LoadFailure() const;

    // The clock is running (playing and not paused).
    bool IsPlaying() const { return isPlaying; }
    // The clock was paused by PauseIfPlaying.
    bool IsPaused() const { return isPaused; }
    // Song time of this frame, song seconds.
    float SongModifiedTime() const { return songModifiedTime; }
    // Song distance of this frame, distance units.
    float SongModifiedDistance() const { return songModifiedDistance; }
    // Song time advanced in this frame (song seconds); 0 while not playing.
    float DeltaSongTime() const { return isPlaying ? deltaSongTime : 0.0f; }
    // The song time realSeconds of real time before this frame's, as the song ran at its pitch: this frame's
    // song time less realSeconds × pitch, never before the previous frame's (the moment of a press made
    // since then, InputManager::PressAges).
    float SongTimeAgo(double realSeconds) const;
    // The same in song distance.
    float SongDistanceAgo(double realSeconds) const { return SongTimeAgo(realSeconds) * speedFactor; }
    // Song distance advanced in this frame (distance units); 0 while not playing.
    float DeltaSongDistance() const { return isPlaying ? deltaSongDistance : 0.0f; }
    // Half the mean step of song time over every frame since the reset, song seconds (the impulse's
    // look-ahead).
    float MeanHalfDeltaSongTime() const { return meanHalfDeltaSongTime; }
    // The same in distance units (auto-play's look-ahead).
    float MeanHalfDeltaSongDist() const { return meanHalfDeltaSongDist; }
    // Playback rate of the song, and the time scale while it is not paused.
    float Pitch() const { return pitch; }
    // Length of the clip in song seconds (0 until its data has loaded).
    float TotalSongLength() const { return totalSongLength; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    SongLoadError LoadError() const;
    // The audio player on this object, looked up when first needed; nullptr when there is none.
    engine::AudioSource* Player() const;
    void AdoptSongLength();
    void SetModifiedTime(float audioTime);
    void SetFollowingTimeAndDistances();
    void SetMeanDeltaSongTime();
    void ImpulseIfOnBeat();
    void FinishOrRunOn();
    void EndFade();
    engine::Routine MusicSmoothStop();

    bool isPlaying = false;
    bool isPaused = false;
    int32_t targetImpulseCount = 0;
    uint32_t frameCount = 0;
    float meanDeltaSongTime = 0.0f;
    float meanHalfDeltaSongTime = 0.0f;
    float meanHalfDeltaSongDist = 0.0f;
    float adjustedLatency = 0.0f;
    float quaterNoteSecond = 0.0f;
    float pitch = 1.0f;
    float speedFactor = 0.0f;
    float totalSongLength = 0.0f;
    float songModifiedTime = 0.0f;
    float songModifiedBeforeTime = 0.0f;
    float songModifiedDistance = 0.0f;
    float deltaSongTime = 0.0f;
    float deltaSongDistance = 0.0f;
    float songAudioBeforeTime = 0.0f;
    TrackType trackType = TrackType::Stage;
    engine::Ref<engine::AudioSource> backgroundAudio;
    std::string songPath;
    engine::RoutineHandle fade;
};

} // namespace orbeat
