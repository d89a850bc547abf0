#pragma once

namespace orbeat {

// The template "Managers/ResourceManager": the sound-effect player with the five effects in SFXIndex order
// ("SFX/Button", "SFX/Enter", "SFX/Wrong", "SFX/Secret", "SFX/Kick", rendered into the generated assets at
// build time), the four character templates in Character order, and the two transparent fade materials.
// An effect whose file is missing becomes a silent clip of its name, and stderr says so once per effect.
class ResourceManagerTemplate {
public:
    static void Register();
    static constexpr const char* path = "Managers/ResourceManager";
    // The effects' resource paths, in SFXIndex order.
    static constexpr const char* effectPaths[] = {"SFX/Button", "SFX/Enter", "SFX/Wrong", "SFX/Secret", "SFX/Kick"};
};

} // namespace orbeat
