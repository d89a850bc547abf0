#pragma once

#include <filesystem>
#include <string>

namespace orbeat {

// A file that a store rewrites whole after every change. Each write replaces the file atomically, so a crash
// or a full disk mid-write leaves the previous content; a failed write is reported on standard error once,
// and again only after a write has succeeded in between.
class StoredFile {
public:
    StoredFile() = default;
    // Takes the file at path, removing what writes to it that were cut off (a kill mid-write) left beside it.
    explicit StoredFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path; }
    // Replaces the whole file with content; false when the file keeps its old content (or stays absent).
    bool Replace(const std::string& content);
    // False from a failed Replace until one succeeds: what the store holds in memory is not on disk then.
    bool IsSaved() const { return !isWriteFailing; }

private:
    std::filesystem::path path;
    bool isWriteFailing = false;
};

} // namespace orbeat
