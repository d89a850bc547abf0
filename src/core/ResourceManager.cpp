#include "core/ResourceManager.h"

#include "core/Common.h"
#include "persistence/SettingManager.h"

#include "engine/AudioSource.h"

namespace orbeat {

void ResourceManager::InstantiateIfNecessary() {
    if (!ins) CreateInstance();
}

void ResourceManager::Initialize() { audioSource = GetComponent<engine::AudioSource>(); }

void ResourceManager::SFXPlay(SFXIndex sFXIndex) {
    const int index = static_cast<int>(sFXIndex);
    if (!audioSource || !Common::ArrayIndexValidCheck(index, sFXAudioClip)) return;
    const float volume = static_cast<float>(SettingManager::Ins()->VolumeSFX()) * 0.1f;
    audioSource->PlayOneShot(sFXAudioClip[static_cast<size_t>(index)], volume);
}

} // namespace orbeat
