/*
 * Ties a monster's animator to the music clock for a single beat: the subscription made in Start
 * ends in the callback or in OnDestroy, whichever comes first.
 */
#include "play/Monster.h"

#include "chart/MidiManager.h"
#include "core/StaticVariables.h"
#include "music/MusicManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace orbeat {

void Monster::Start() {
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.Add([this] { DanceStartOnBeat(); }, this);
}

void Monster::DanceStartOnBeat() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        if (const MidiManager* midi = MidiManager::Ins()) animator->SetFloat(StaticVariables::bPMString, midi->BPM());
        animator->SetTrigger(StaticVariables::danceTrigger);
    }
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.RemoveOwner(this);
}

void Monster::OnDestroy() {
    // The callback captures a bare this, so a monster destroyed before its first beat must leave
    // the event.
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.RemoveOwner(this);
}

} // namespace orbeat
