#pragma once

#include <filesystem>
#include <string>

namespace support {

// A folder of the running test's own under the system's temporary folder, "orbeat-<label>-<pid>-<test>"
// ("orbeat-<label>-<pid>" outside a test, for a benchmark), removed with everything in it when the folder
// object goes. Anything left there by an earlier run is removed first; the folder itself is made only when
// asked (`make`), else the code under test makes it.
class TempFolder {
public:
    explicit TempFolder(const std::string& label, bool make = false);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace support
