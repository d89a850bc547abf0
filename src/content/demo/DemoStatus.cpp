/*
 * Checks the song's clip on each update, starts it once when loaded and rewrites the position
 * label, while clicks rewrite their own label as they come.
 */
#include "content/demo/DemoStatus.h"

#include <cstdio>

namespace orbeat {

void DemoStatus::Start() { ShowClicks(); }

void DemoStatus::CountClick() {
    ++clicks;
    ShowClicks();
}

void DemoStatus::ShowClicks() {
    if (clickLabel) clickLabel->SetText("클릭 " + std::to_string(clicks) + "번 · " + std::to_string(clicks) + " clicks");
}

void DemoStatus::Update() {
    if (!music || !songLabel) return;
    const auto& clip = music->Clip();
    if (!clip) return;
    // The flag keeps Play to a single call; without it, playback would be requested again on later
    // frames.
    if (!started && clip->LoadState() == engine::AudioLoadState::Loaded) {
        music->Play();
        started = true;
    }
    // Sized in bytes, not letters: a Korean syllable takes three in UTF-8, and snprintf cuts off
    // longer text.
    char text[160];
    if (clip->LoadState() == engine::AudioLoadState::Failed) {
        std::snprintf(text, sizeof text, "노래를 읽지 못했습니다 · The song could not be read");
    } else if (!started) {
        std::snprintf(text, sizeof text, "노래를 읽는 중 · Loading the song");
    } else {
        std::snprintf(text, sizeof text, "노래 위치 · Song position  %.2f / %.2f s  (x%.1f)", music->Time(), clip->Length(),
                      music->Pitch());
    }
    songLabel->SetText(text);
}

} // namespace orbeat
