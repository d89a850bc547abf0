#pragma once

#include "support/HeadlessGame.h"
#include "content/EndingSceneBuilder.h"
#include "core/GameTypes.h"
#include "ending/EndingSceneManager.h"
#include "music/MusicManager.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/UserDataManager.h"

#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ending {

// The show of the loaded ending scene and its music clock.
inline orbeat::EndingSceneManager& Show() { return *orbeat::EndingSceneManager::Ins(); }
inline orbeat::MusicManager& Music() { return *orbeat::MusicManager::Ins(); }
// The beat the player hears at the clock's song time (beats lie the latency after their place in the song).
inline double HeardBeat() {
    const double latency = orbeat::SettingManager::Ins()->UserSetting().latency;
    return (Music().SongModifiedTime() - latency) / (orbeat::EndingSceneManager::microSecond * 1e-6);
}
inline float TextAlpha(int index) {
    return Show().texts.at(static_cast<size_t>(index))->GetComponent<engine::TextLabel>()->Color()[3];
}
inline const std::string& TextKey(int index) { return Show().texts.at(static_cast<size_t>(index))->Key(); }
inline bool InScene(const char* name) { return engine::SceneManager::ActiveSceneName() == name; }

// The game's ending scene on the headless backend, with data folders of its own.
class EndingTest : public support::HeadlessGame {
protected:
    EndingTest() : HeadlessGame("ending") { engine::Random::InitState(97); }

    static orbeat::UserDataManager& Store() { return *orbeat::UserDataManager::Ins(); }
    // Clears slots so that the totals come to green green stars and yellow yellow stars (yellow at most
    // 4 × green): tutorials first, then the stages in order, the yellow stars on the first slots.
    static void SetStars(int green, int yellow) {
        for (int i = 0; i < green; ++i) {
            const int extra = std::min(4, std::max(0, yellow - 4 * i));
            const int stars = 1 + extra;
            if (i < orbeat::tutorialTrackCount) Store().SetStageClearInfomation(i, stars, 30.0f, 10, orbeat::TrackType::Tutorial);
            else Store().SetStageClearInfomation(i - orbeat::tutorialTrackCount, stars, 30.0f, 10, orbeat::TrackType::Stage);
        }
    }
    // A silent ending song of beats quarter notes at 97 per minute, in place of the real one.
    static void ShortSong(int beats) {
        const float seconds = static_cast<float>(beats) * orbeat::EndingSceneManager::microSecond * 1e-6f;
        engine::Resources::AddAudioClip(orbeat::EndingSceneBuilder::songPath,
                                        engine::AudioClip::FromSamples("ending", std::vector<float>(static_cast<size_t>(seconds * 22050.0f), 0.0f),
                                                                       1, 22050));
    }
    // Enters the ending with the star totals counted, as the world map (or the clear that leads here) has
    // counted them, and runs its first frame.
    void Enter() {
        int green = 0;
        int yellow = 0;
        Store().GetAllStarsCount(green, yellow);
        engine.LoadSceneImmediately(orbeat::EndingSceneBuilder::sceneName);
        engine.RunFrame();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.RunFrame();
            if (done()) return true;
        }
        return false;
    }
    // Runs until the show has handled beat (and the frame in which it did).
    bool RunToBeat(int beat, int maxFrames = 60 * 300) {
        return RunUntil([beat] { return Show().BeatCount() > beat; }, maxFrames);
    }
};

} // namespace ending
