/*
 * Resolves resource paths to bytes, audio clips or templates, using one shared store of search
 * folders, in-memory additions and template builders. Loading bytes or a clip looks in that store
 * first and then searches the folders through FindFile; templates come only from registration.
 * Audio files are handed on to the current engine's audio device. The store does no locking of its
 * own.
 */
#include "engine/Resources.h"

#include "engine/Engine.h"
#include "engine/ResourceError.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

namespace {

struct Store {
    std::vector<std::filesystem::path> roots{ORBEAT_ASSETS_DIR, ORBEAT_GENERATED_ASSETS_DIR};
    std::map<std::string, std::vector<uint8_t>> bytes;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::map<std::string, Template::Builder> templates;
};

// Built on first use, so templates registered while other files' static objects are being
// initialized already find it.
Store& TheStore() {
    static Store store;
    return store;
}

// Resource paths are relative and never climb out of the asset folders.
bool IsSafePath(const std::string& path) {
    // An empty path names no file, and joining a path with a leading slash to a root would discard
    // the root.
    if (path.empty() || path.front() == '/') return false;
    const std::filesystem::path p(path);
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

} // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) { TheStore().roots = std::move(roots); }

const std::vector<std::filesystem::path>& Resources::Roots() { return TheStore().roots; }

// Tries the roots in order, and in each one the exact path before any extension match. An
// extension match in an earlier root therefore wins over an exact file in a later one.
std::optional<std::filesystem::path> Resources::FindFile(const std::string& path) {
    if (!IsSafePath(path)) return std::nullopt;
    const std::filesystem::path relative(path);
    for (const auto& root : TheStore().roots) {
        const std::filesystem::path folder = (root / relative).parent_path();
        // The whole last part serves as the stem, so "Maps/a.b" finds "a.b.txt", whose own stem is
        // "a.b".
        const std::string stem = relative.filename().string();
        std::error_code error;
        if (std::filesystem::is_regular_file(root / relative, error)) return root / relative;
        if (!std::filesystem::is_directory(folder, error)) continue;
        std::vector<std::filesystem::path> matches;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file(error) && entry.path().stem() == stem) matches.push_back(entry.path());
        }
        if (!matches.empty()) {
            // Directory order is unspecified, so sorting makes the choice repeatable: of
            // "song.mid" and "song.ogg", the first is returned.
            std::sort(matches.begin(), matches.end());
            return matches.front();
        }
    }
    return std::nullopt;
}

// True for a resource of any kind, so a given loader may still throw: LoadBytes does for a path
// that has only a template.
bool Resources::Exists(const std::string& path) {
    const Store& store = TheStore();
    return store.bytes.count(path) || store.clips.count(path) || store.templates.count(path) ||
           FindFile(path).has_value();
}

std::vector<uint8_t> Resources::LoadBytes(const std::string& path) {
    const Store& store = TheStore();
    if (auto it = store.bytes.find(path); it != store.bytes.end()) return it->second;
    const auto file = FindFile(path);
    if (!file) throw ResourceError(path, "not found");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw ResourceError(path, "cannot be read");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ResourceError(path, "cannot be read");
    return data;
}

std::string Resources::LoadText(const std::string& path) {
    const std::vector<uint8_t> data = LoadBytes(path);
    return std::string(data.begin(), data.end());
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
    const Store& store = TheStore();
    // An added clip comes back as the same shared object on each call.
    if (auto it = store.clips.find(path); it != store.clips.end()) return it->second;
    const auto file = FindFile(path);
    if (!file) throw ResourceError(path, "not found");
    return Engine::Current().Audio().LoadClip(*file, path);
}

void Resources::AddBytes(const std::string& path, std::vector<uint8_t> data) { TheStore().bytes[path] = std::move(data); }

void Resources::AddAudioClip(const std::string& path, std::shared_ptr<AudioClip> clip) {
    TheStore().clips[path] = std::move(clip);
}

// Registered templates stay in place, here and in ClearAdded.
void Resources::RemoveAdded(const std::string& path) {
    TheStore().bytes.erase(path);
    TheStore().clips.erase(path);
}

void Resources::ClearAdded() {
    TheStore().bytes.clear();
    TheStore().clips.clear();
}

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder) {
    TheStore().templates[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) { return TheStore().templates.count(path) > 0; }

std::vector<std::string> Resources::TemplatePaths() {
    std::vector<std::string> paths;
    for (const auto& [path, builder] : TheStore().templates) paths.push_back(path);
    return paths;
}

Template Resources::LoadTemplate(const std::string& path) {
    const Store& store = TheStore();
    auto it = store.templates.find(path);
    if (it == store.templates.end()) throw ResourceError(path, "no template at this path");
    return Template(path, it->second);
}

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
    return LoadTemplate(path).Instantiate(parent);
}

} // namespace engine
