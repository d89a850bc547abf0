#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file system as the game sees it: the two data folders and whole-file operations.
class Files {
public:
    // Sets the persistent data folder (progress and settings) and the application data folder (backups).
    // Empty paths fall back to the user's data folder.
    static void SetDataFolders(const std::filesystem::path& persistent, const std::filesystem::path& applicationData);
    // $XDG_DATA_HOME/orbeat, else ~/.local/share/orbeat, else ./orbeat-data.
    static std::filesystem::path DefaultDataFolder();
    static const std::filesystem::path& PersistentDataPath();
    static const std::filesystem::path& ApplicationDataPath();

    static bool Exists(const std::filesystem::path& file);
    // The whole content of file, or nothing when it cannot be read.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& file);
    // Replaces file with content atomically: writes a temporary file in the same folder, flushes it, then
    // renames it over file, so a failed write leaves the old file as it was. Creates missing folders.
    // Returns false (and leaves no temporary file behind) when any step fails.
    static bool WriteAllText(const std::filesystem::path& file, const std::string& content);
    // Copies from to to, replacing to when overwrite is set. Returns false on failure.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);

private:
    static inline std::filesystem::path persistentPath;
    static inline std::filesystem::path applicationDataPath;
};

} // namespace engine
