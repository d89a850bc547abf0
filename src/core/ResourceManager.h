#pragma once

#include "core/GameTypes.h"
#include "core/PersistentService.h"

#include "engine/AudioClip.h"
#include "engine/Material.h"
#include "engine/Template.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace orbeat {

// The sound-effect service, and the holder of the character templates and the two fade materials that the
// play and latency scenes use. Created from the template "Managers/ResourceManager", which fills the lists.
class ResourceManager : public PersistentService<ResourceManager> {
public:
    static void CreateInstance() { CreateFromTemplate("Managers/ResourceManager"); }
    static void InstantiateIfNecessary();

    // Plays the effect once, overlapping whatever plays, at the stored effect volume (0..10) × 0.1.
    // An index outside the list plays nothing.
    void SFXPlay(SFXIndex sFXIndex);

    // One character template per Character value.
    const std::vector<engine::Template>& CharacterPrefabs() const { return characterPrefabs; }
    const std::shared_ptr<engine::Material>& FadeMaterial() const { return fadeMaterial; }
    const std::shared_ptr<engine::Material>& FadeMaterial2() const { return fadeMaterial2; }

    // Filled by the template before the creation step: effects in SFXIndex order, characters in Character
    // order, and the two fade materials.
    std::vector<std::shared_ptr<engine::AudioClip>> sFXAudioClip;
    std::vector<engine::Template> characterPrefabs;
    std::shared_ptr<engine::Material> fadeMaterial;
    std::shared_ptr<engine::Material> fadeMaterial2;
    // The stored effect volume, 0..10. The settings store builds on this layer, so the registration of the
    // service's template fills the link; while it is empty no effect plays.
    static inline std::function<int()> effectVolume;

protected:
    void Initialize() override;

private:
    engine::AudioSource* audioSource = nullptr;
};

} // namespace orbeat
