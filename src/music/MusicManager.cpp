/*
 * Turns the audio player's position into the song clock and drives loading, pausing, fading and
 * finishing around it. ManualStart sets tempo, pitch and clip, the caller waits until the clip is
 * loaded, and Play sets the flag that lets Update advance the clock. In each running frame the
 * song time comes first, then its step and the mean step, and last the beat test, which needs that
 * mean. Once the audio is no longer playing, the clock either runs on with frame time or finishes
 * and raises its event.
 */
#include "music/MusicManager.h"

#include "music/SongLoadError.h"
#include "persistence/SettingManager.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <algorithm>

namespace orbeat {

namespace {

const char* const fadeRoutineName = "MusicSmoothStop";

} // namespace

void MusicManager::Awake() { Register(); }

void MusicManager::OnDestroy() {
    // The time scale is global and outlives this object, so a scene left while paused or at
    // another pitch would otherwise pass its scale on.
    engine::Time::SetTimeScale(1.0f);
    OnBeatImpulseEvent.Clear();
    OnMusicFinishedEvent.Clear();
    Unregister();
}

engine::AudioSource* MusicManager::Player() const {
    if (engine::AudioSource* player = backgroundAudio.Get()) return player;
    return GetComponent<engine::AudioSource>();
}

std::string MusicManager::SongResourcePath(TrackType trackType, int stageNumber) {
    const std::string number = std::to_string(stageNumber);
    switch (trackType) {
    case TrackType::Tutorial:
        return "Tracks/Tutorial" + number + "_wav";
    case TrackType::Special:
        return "Tracks/StageSpecial" + number + "_wav";
    default:
        return "Tracks/Stage" + number + "_wav";
    }
}

void MusicManager::ManualStart(int stageNumber, int songSpeed, float newAdjustedLatency, int microSecond,
                               float newSpeedFactor, TrackType newTrackType) {
    speedFactor = newSpeedFactor;
    adjustedLatency = newAdjustedLatency;
    // Microseconds to seconds: 500000 gives 0.5 s per quarter note.
    quaterNoteSecond = static_cast<float>(microSecond) * 0.000001f;
    trackType = newTrackType;

    backgroundAudio = GetComponent<engine::AudioSource>();
    if (!backgroundAudio) throw engine::MissingReference();
    engine::AudioSource& player = *backgroundAudio;

    // Must follow the assignment of trackType, which decides whether the volume is reduced.
    SetAudioVolume();

    pitch = static_cast<float>(songSpeed) * 0.1f;
    player.SetPitch(pitch);
    engine::Time::SetTimeScale(pitch);

    if (trackType == TrackType::Latency) {
        if (!player.Clip()) throw SongLoadError(GetGameObject()->Name(), "the audio player holds no clip");
        // songPath is what a load error reports, so it is set in both branches before the load
        // check.
        songPath = player.Clip()->Name();
    } else {
        songPath = SongResourcePath(trackType, stageNumber);
        try {
            player.SetClip(engine::Resources::LoadAudioClip(songPath));
        } catch (const engine::ResourceError&) {
            throw SongLoadError(songPath, "not found");
        }
    }
    ThrowIfLoadFailed();

    // AdoptSongLength keeps a length above 0, so the previous song's length has to be cleared
    // first. A clip still loading leaves it at 0, and Update or IsAudioLoaded fills it in later.
    totalSongLength = 0.0f;
    AdoptSongLength();
}

void MusicManager::AdoptSongLength() {
    const engine::AudioSource* player = Player();
    if (totalSongLength > 0.0f || !player || !player->Clip()) return;
    if (player->Clip()->LoadState() == engine::AudioLoadState::Loaded)
        totalSongLength = static_cast<float>(player->Clip()->Length());
}

void MusicManager::SetAudioVolume() {
    engine::AudioSource* player = Player();
    if (!player) return;
    float volume = static_cast<float>(SettingManager::Ins()->VolumeMusic()) * 0.1f;
    if (trackType == TrackType::Latency) volume *= 0.8f;
    player->SetVolume(volume);
}

void MusicManager::Play() {
    // A fade still running would go on lowering the volume and then stop the newly started song.
    EndFade();
    if (engine::AudioSource* player = Player()) player->Play();
    isPlaying = true;
}

void MusicManager::Stop() {
    isPlaying = false;
    if (engine::AudioSource* player = Player()) player->Stop();
}

void MusicManager::SmoothStop() {
    isPlaying = false;
    // Ends an earlier fade so that two never write the volume together; the new one starts from
    // whatever level the old one had reached.
    StopRoutine(fadeRoutineName);
    fade = StartRoutine(MusicSmoothStop(), fadeRoutineName);
}

engine::Routine MusicManager::MusicSmoothStop() {
    // From the volume the song plays at down to silence, in half a second whatever that volume is.
    const float startVolume = Player() ? Player()->Volume() : 0.0f;
    float level = 1.0f;
    while (true) {
        // Unscaled time keeps the fade moving at time scale 0. With a start volume of 0.8, the
        // level after 0.25 s is 0.5 and the volume 0.4.
        level -= 2.0f * engine::Time::UnscaledDeltaTime();
        // Fetched again on each pass, because the player may have gone while the routine was
        // waiting.
        engine::AudioSource* player = Player();
        if (!player) co_return;
        if (level < 0.0f) {
            // Stops before restoring the volume; the other order would let the song sound at full
            // level at the end of the fade.
            player->Stop();
            SetAudioVolume();
            co_return;
        }
        player->SetVolume(startVolume * level);
        co_await engine::NextFrame{};
    }
}

void MusicManager::EndFade() {
    if (!fade.IsRunning()) return;
    StopRoutine(fadeRoutineName);
    fade = {};
    if (engine::AudioSource* player = Player()) {
        player->Stop();
        SetAudioVolume();
    }
}

void MusicManager::PauseIfPlaying() {
    engine::Time::SetTimeScale(0.0f);
    // A clock that was not running is not marked as paused, so unpausing will not start it. A
    // second call while paused leaves isPaused set.
    if (!isPlaying) return;
    if (engine::AudioSource* player = Player()) player->Pause();
    isPlaying = false;
    isPaused = true;
}

void MusicManager::UnpauseIfPaused() {
    engine::Time::SetTimeScale(pitch);
    if (!isPaused) return;
    if (engine::AudioSource* player = Player()) player->UnPause();
    isPlaying = true;
    isPaused = false;
}

void MusicManager::ResetToReadyState() {
    EndFade();
    if (engine::AudioSource* player = Player()) player->Stop();
    meanDeltaSongTime = 0.0f;
    meanHalfDeltaSongTime = 0.0f;
    targetImpulseCount = 0;
    frameCount = 0;
    meanHalfDeltaSongDist = 0.0f;
    songModifiedTime = 0.0f;
    songModifiedBeforeTime = 0.0f;
    deltaSongDistance = 0.0f;
    // If this kept its old value, the replay's early positions would count as not advanced until
    // they passed it.
    songAudioBeforeTime = 0.0f;
    songModifiedDistance = 0.0f;
    deltaSongTime = 0.0f;
    engine::Time::SetTimeScale(pitch);
    isPlaying = false;
    isPaused = false;
}

bool MusicManager::IsAudioLoaded() {
    engine::AudioSource* player = Player();
    const bool loaded = player && player->Clip() && player->Clip()->LoadState() == engine::AudioLoadState::Loaded;
    // Takes the length at once, so a caller that sees true can read TotalSongLength without
    // waiting for the next Update.
    if (loaded) AdoptSongLength();
    return loaded;
}

bool MusicManager::IsLoadFailed() const {
    const engine::AudioSource* player = Player();
    return !player || !player->Clip() || player->Clip()->LoadState() == engine::AudioLoadState::Failed;
}

void MusicManager::ThrowIfLoadFailed() const {
    if (IsLoadFailed()) throw LoadError();
}

std::string MusicManager::LoadFailure() const { return IsLoadFailed() ? LoadError().what() : ""; }

SongLoadError MusicManager::LoadError() const {
    const engine::AudioSource* player = Player();
    const std::string reason = player && player->Clip() ? player->Clip()->Error() : "no clip is set";
    return SongLoadError(songPath, reason.empty() ? "cannot be decoded" : reason);
}

void MusicManager::Update() {
    AdoptSongLength();
    if (!isPlaying) return;
    engine::AudioSource* player = Player();
    if (player && player->IsPlaying()) {
        SetModifiedTime(player->Time());
        SetMeanDeltaSongTime();
        ImpulseIfOnBeat();
    } else {
        FinishOrRunOn();
    }
}

void MusicManager::SetModifiedTime(float audioTime) {
    const float dt = engine::Time::DeltaTime();
    // The player's position can stay the same over several frames; frame time, already scaled by
    // the pitch, fills the gap.
    if (audioTime <= songAudioBeforeTime) {
        songModifiedTime += dt;
    } else if (audioTime > songModifiedBeforeTime) {
        songModifiedTime = audioTime;
        songAudioBeforeTime = audioTime;
    } else {
        // The audio has moved but is still behind the clock, so the clock goes on at nine tenths
        // speed until the audio catches up, rather than jumping back. With the clock at 2.000,
        // audio at 1.990 and dt 0.010, it becomes 2.009.
        songModifiedTime += dt * 0.9f;
    }
    SetFollowingTimeAndDistances();
}

float MusicManager::SongTimeAgo(double realSeconds) const {
    const double ago = std::max(realSeconds, 0.0) * static_cast<double>(pitch);
    const double previous = static_cast<double>(songModifiedTime) - static_cast<double>(DeltaSongTime());
    // At time 10.00, step 0.02 and pitch 1.2, a press 0.01 s ago gives 9.988, while one 0.05 s ago
    // is held at 9.98. When not playing the step is 0, so the current time comes back.
    return static_cast<float>(std::max(static_cast<double>(songModifiedTime) - ago, previous));
}

void MusicManager::SetFollowingTimeAndDistances() {
    deltaSongTime = songModifiedTime - songModifiedBeforeTime;
    deltaSongDistance = speedFactor * deltaSongTime;
    songModifiedDistance = songModifiedTime * speedFactor;
    // Has to come last, since the step above is measured from the old value.
    songModifiedBeforeTime = songModifiedTime;
}

void MusicManager::SetMeanDeltaSongTime() {
    const float n = static_cast<float>(frameCount);
    // Running mean without stored samples: a mean of 0.016 over 3 frames and a new step of 0.020
    // give 0.017.
    meanDeltaSongTime = (deltaSongTime + meanDeltaSongTime * n) / (n + 1.0f);
    ++frameCount;
    meanHalfDeltaSongTime = meanDeltaSongTime * 0.5f;
    meanHalfDeltaSongDist = speedFactor * meanHalfDeltaSongTime;
}

void MusicManager::ImpulseIfOnBeat() {
    // Adding half a mean step picks the frame nearest the beat. With 0.5 s per beat, no latency
    // and a half step of 0.008, impulse 1 comes once song time passes 0.492.
    const float beats = (songModifiedTime - adjustedLatency + meanHalfDeltaSongTime) / quaterNoteSecond;
    if (beats > static_cast<float>(targetImpulseCount)) {
        if (OnBeatImpulseEvent.Count() > 0) OnBeatImpulseEvent.Invoke();
        // Advances by one per frame, so beats missed in a long frame are made up one at a time in
        // the following frames.
        ++targetImpulseCount;
    }
}

void MusicManager::FinishOrRunOn() {
    if (isPlayInProgress && isPlayInProgress()) {
        songModifiedTime += engine::Time::DeltaTime();
        SetFollowingTimeAndDistances();
        return;
    }
    // A play whose audio ended before its last note has run the clock past the clip's length; the clock
    // still never goes back.
    const float before = songModifiedBeforeTime;
    const float endTime = std::max(totalSongLength, before);
    songModifiedTime = endTime;
    songModifiedBeforeTime = endTime;
    songModifiedDistance = speedFactor * endTime;
    deltaSongTime = endTime - before;
    deltaSongDistance = speedFactor * deltaSongTime;
    // Cleared before the event, so subscribers see a stopped clock and one that calls Play is not
    // overruled afterwards.
    isPlaying = false;
    if (OnMusicFinishedEvent.Count() > 0) OnMusicFinishedEvent.Invoke();
}

} // namespace orbeat
