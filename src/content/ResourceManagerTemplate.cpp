#include "content/ResourceManagerTemplate.h"

#include "content/CharacterTemplates.h"
#include "core/ResourceManager.h"
#include "persistence/SettingManager.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace orbeat {

namespace {

// The effect at path, or a silent stand-in of the same name when its file is missing (a build without the
// rendered effects); each missing effect is reported once.
std::shared_ptr<engine::AudioClip> Effect(const std::string& path) {
    try {
        return engine::Resources::LoadAudioClip(path);
    } catch (const engine::ResourceError&) {
    }
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        std::fprintf(stderr, "orbeat: sound effect \"%s\" is missing; it plays silence\n", path.c_str());
    return engine::AudioClip::FromSamples(path, std::vector<float>(64, 0.0f), 1, 44100);
}

} // namespace

void ResourceManagerTemplate::Register() {
    ResourceManager::effectVolume = [] { return SettingManager::Ins()->VolumeSFX(); };
    engine::Resources::RegisterTemplate(path, [] {
        engine::GameObject* object = engine::GameObject::Create("ResourceManager");
        object->AddComponent<engine::AudioSource>();
        auto* manager = object->AddComponent<ResourceManager>();
        for (const char* effect : effectPaths) manager->sFXAudioClip.push_back(Effect(effect));
        for (int character = 0; character < 4; ++character)
            manager->characterPrefabs.push_back(
                engine::Resources::LoadTemplate(CharacterTemplates::TemplatePath(static_cast<Character>(character))));
        // The defeat fades the last stone with its mark (fadeMaterial) and the hearts with the connection bars
        // (fadeMaterial2); each keeps the faint glow of what it replaces, so nothing darkens as the fade begins.
        manager->fadeMaterial = engine::Material::Create("FadeMaterial", engine::Color::White(), engine::RenderMode::Transparent);
        manager->fadeMaterial->SetEmission({0.07f, 0.07f, 0.07f, 1.0f});
        manager->fadeMaterial2 = engine::Material::Create("FadeMaterial2", engine::Color::White(), engine::RenderMode::Transparent);
        manager->fadeMaterial2->SetEmission({0.12f, 0.1f, 0.1f, 1.0f});
        return object;
    });
}

} // namespace orbeat
