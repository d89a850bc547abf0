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
    explicit StoredFile(std::filesystem::path path) : path(std::move(path)) {}

    const std::filesystem::path& Path() const { return path; }
    // Replaces the whole file with content; false when the file keeps its old content.
    bool Replace(const std::string& content);

private:
    std::filesystem::path path;
    bool isFailureReported = false;
};

} // namespace orbeat
