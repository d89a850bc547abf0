#include "engine/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

void Files::SetDataFolders(const std::filesystem::path& persistent, const std::filesystem::path& applicationData) {
    persistentPath = persistent.empty() ? DefaultDataFolder() : persistent;
    applicationDataPath = applicationData.empty() ? DefaultDataFolder() : applicationData;
}

std::filesystem::path Files::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "orbeat";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "orbeat";
    return std::filesystem::current_path() / "orbeat-data";
}

const std::filesystem::path& Files::PersistentDataPath() {
    if (persistentPath.empty()) persistentPath = DefaultDataFolder();
    return persistentPath;
}

const std::filesystem::path& Files::ApplicationDataPath() {
    if (applicationDataPath.empty()) applicationDataPath = DefaultDataFolder();
    return applicationDataPath;
}

bool Files::Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::optional<std::string> Files::ReadAllText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

bool Files::WriteAllText(const std::filesystem::path& file, const std::string& content) {
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    std::string temporaryName(1, '.');
    temporaryName += file.filename().string();
    temporaryName += ".XXXXXX";
    std::string pattern = (folder / temporaryName).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    const std::filesystem::path temporary = pattern;
    bool ok = true;
    size_t written = 0;
    while (ok && written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n <= 0) ok = false;
        else written += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok) {
        std::filesystem::rename(temporary, file, error);
        ok = !error;
    }
    if (!ok) std::filesystem::remove(temporary, error);
    return ok;
}

bool Files::Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite) {
    std::error_code error;
    if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), error);
    const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing
                                   : std::filesystem::copy_options::none;
    return std::filesystem::copy_file(from, to, options, error) && !error;
}

} // namespace engine
