/*
 * Plays one-shot sound effects through the audio source that sits on the service's own object and
 * is looked up once at initialization.
 */
#include "core/ResourceManager.h"

#include "core/Common.h"

#include "engine/AudioSource.h"

namespace orbeat {

void ResourceManager::InstantiateIfNecessary() {
    if (!ins) CreateInstance();
}

void ResourceManager::Initialize() { audioSource = GetComponent<engine::AudioSource>(); }

void ResourceManager::SFXPlay(SFXIndex sFXIndex) {
    const int index = static_cast<int>(sFXIndex);
    if (!audioSource || !effectVolume || !Common::ArrayIndexValidCheck(index, sFXAudioClip)) return;
    // A stored volume of 6 plays at 0.6; it is read per call, so changes apply to the next effect.
    const float volume = static_cast<float>(effectVolume()) * 0.1f;
    audioSource->PlayOneShot(sFXAudioClip[static_cast<size_t>(index)], volume);
}

} // namespace orbeat
