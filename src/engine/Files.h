#pragma once

#include <cstddef>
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
    // The whole content of file, or nothing when it is not a regular file or cannot be read.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& file);
    // The whole content of file when it is a regular file that can be read and holds at most maxBytes;
    // otherwise nothing, and problem says why in a few words: "is a directory", "is a device, not a file",
    // "is not a regular file", "is larger than N bytes", or the system's reason ("No such file or directory").
    // Never blocks on a pipe and never reads more than maxBytes + 1 bytes.
    static std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                      std::string& problem);
    // Makes sure folder exists (creating it and its parents) and that files can be made in it; false with
    // problem saying why otherwise.
    static bool PrepareFolder(const std::filesystem::path& folder, std::string& problem);
    // Replaces file with content atomically: writes a temporary file in the same folder, flushes it, then
    // renames it over file, so a failed write leaves the old file as it was. Creates missing folders.
    // Returns false (and leaves no temporary file behind) when any step fails.
    static bool WriteAllText(const std::filesystem::path& file, const std::string& content);
    // Removes the temporary files that WriteAllText leaves beside file when the program is killed mid-write
    // (".<name>.XXXXXX", six letters or digits); other files are left alone. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& file);
    // Copies from to to, replacing to when overwrite is set. Returns false on failure.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);

private:
    static inline std::filesystem::path persistentPath;
    static inline std::filesystem::path applicationDataPath;
};

} // namespace engine
