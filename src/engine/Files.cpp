/*
 * Resolves the game's two data folders and reads, replaces, copies and tidies whole files through
 * POSIX calls and std::filesystem. Failures come back as false, an empty optional or a short
 * problem text. The folder paths are shared static state, filled by SetDataFolders or by the first
 * getter that finds them empty. WriteAllText and RemoveStaleTemporaries depend on one naming
 * pattern for temporary files, so the prefix, the suffix and its length must change together.
 */
#include "engine/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// mkstemp's pattern: six characters it replaces with letters and digits.
constexpr const char* temporarySuffix = "XXXXXX";
// Must equal the length of temporarySuffix, since RemoveStaleTemporaries matches names by their
// exact length.
constexpr size_t temporarySuffixLength = 6;

// Temporary files of a write to file are named ".<name>." followed by mkstemp's six characters.
std::string TemporaryPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare name such as "a.txt" has an empty parent path, which could not be listed as a folder;
    // "." stands for the current one.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// What stands at a path that is not a regular file, in a few words.
std::string NotAFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "is a directory";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a file";
    return "is not a regular file";
}

} // namespace

void Files::SetDataFolders(const std::filesystem::path& persistent, const std::filesystem::path& applicationData) {
    // An empty argument is resolved here, so after this call the getters return the chosen folders
    // without falling back.
    persistentPath = persistent.empty() ? DefaultDataFolder() : persistent;
    applicationDataPath = applicationData.empty() ? DefaultDataFolder() : applicationData;
}

std::filesystem::path Files::DefaultDataFolder() {
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "orbeat".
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
    std::string ignored;
    return ReadRegularFile(file, std::numeric_limits<size_t>::max(), ignored);
}

std::optional<std::string> Files::ReadRegularFile(const std::filesystem::path& file, size_t maxBytes,
                                                  std::string& problem) {
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    // A first look by name opens no device and waits on no pipe.
    struct stat info{};
    if (::stat(file.c_str(), &info) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = NotAFile(info);
        return std::nullopt;
    }
    // If a pipe takes the name after the first look, O_NONBLOCK lets open return at once, and the
    // fstat check then turns it down.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    // What was opened is what is read, even when the name was replaced after the first look.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A mode that is still regular means fstat itself failed, so errno has the reason. The
        // text is taken before close, which may change errno.
        problem = S_ISREG(info.st_mode) ? std::strerror(errno) : NotAFile(info);
        ::close(fd);
        return std::nullopt;
    }
    // Refuses early without reading; the loop below still counts, because the size may change
    // after this.
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        problem = tooLarge;
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    // One byte beyond maxBytes tells a file that grew past it since the first look.
    while (content.size() <= maxBytes) {
        const size_t room = maxBytes - content.size();
        // With maxBytes 100, the first read asks for 101 bytes. A 100-byte file then leaves room
        // 0, and a 1-byte read finds the end; a 101st byte ends the loop and is refused below.
        // Adding 1 only when room is below the buffer size keeps the sum from overflowing when
        // maxBytes is the largest size_t.
        const size_t wanted = room < sizeof buffer ? room + 1 : sizeof buffer;
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (content.size() > maxBytes) {
        problem = tooLarge;
        return std::nullopt;
    }
    return content;
}

bool Files::PrepareFolder(const std::filesystem::path& folder, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        problem = error.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, error)) {
        problem = "it is not a folder";
        return false;
    }
    // Making a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

bool Files::WriteAllText(const std::filesystem::path& file, const std::string& content) {
    std::error_code error;
    const std::filesystem::path folder = FolderOf(file);
    std::filesystem::create_directories(folder, error);
    // mkstemp writes the final name into this string, so temporary is taken from it only after the
    // call.
    std::string pattern = (folder / (TemporaryPrefix(file) + temporarySuffix)).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    const std::filesystem::path temporary = pattern;
    bool ok = true;
    size_t written = 0;
    while (ok && written < content.size()) {
        // write may accept only part: if 4 of 10 bytes go out, the next call offers the remaining
        // 6.
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n <= 0) ok = false;
        else written += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok) {
        std::filesystem::rename(temporary, file, error);
        ok = !error;
    }
    if (!ok) std::filesystem::remove(temporary, error);
    return ok;
}

int Files::RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FolderOf(file), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // For "save.json" the prefix ".save.json." has 11 characters, so only names of 17
        // characters pass, such as ".save.json.aB3xY9".
        if (name.size() != prefix.size() + temporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), IsLetterOrDigit)) continue;
        std::error_code ignored;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // left alone.
        if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored)) continue;
        if (std::filesystem::remove(entry->path(), ignored)) ++removed;
    }
    return removed;
}

bool Files::Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite) {
    std::error_code error;
    if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), error);
    // Without overwrite, an existing target makes copy_file report an error, so the result is
    // false and the target stays as it was.
    const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing
                                   : std::filesystem::copy_options::none;
    return std::filesystem::copy_file(from, to, options, error) && !error;
}

} // namespace engine
