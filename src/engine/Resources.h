#pragma once

#include "engine/AudioClip.h"
#include "engine/Template.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Packaged resources by resource path without extension ("Tracks/Stage0_mid"): files under the asset
// folders (assets/ and the build's generated assets), resources added in memory, and registered templates.
// A required resource that is missing is a ResourceError naming the path.
class Resources {
public:
    // The folders searched, in order (default: the source assets folder, then the generated one).
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();

    // The file for a resource path: root/path.<any extension> or root/path itself.
    static std::optional<std::filesystem::path> FindFile(const std::string& path);
    static bool Exists(const std::string& path);

    static std::vector<uint8_t> LoadBytes(const std::string& path);
    static std::string LoadText(const std::string& path);
    // Starts loading the clip through the audio device; the clip reports its load state (a clip that
    // cannot be decoded ends Failed with the reason). Throws when no file or clip exists at path.
    static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);

    // In-memory resources (tests and generated content); they shadow files of the same path.
    static void AddBytes(const std::string& path, std::vector<uint8_t> bytes);
    static void AddAudioClip(const std::string& path, std::shared_ptr<AudioClip> clip);
    static void RemoveAdded(const std::string& path);
    static void ClearAdded();

    // Templates by path.
    static void RegisterTemplate(const std::string& path, Template::Builder builder);
    static bool HasTemplate(const std::string& path);
    // The paths of every registered template, in sorted order.
    static std::vector<std::string> TemplatePaths();
    static Template LoadTemplate(const std::string& path);
    // LoadTemplate(path).Instantiate(parent).
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
};

} // namespace engine
