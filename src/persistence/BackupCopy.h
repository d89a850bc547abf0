#pragma once

#include <filesystem>
#include <string>

namespace orbeat {

// Sets a stored file aside before the game replaces it: a byte-for-byte copy named "<stem>_BackUp_{n}.json"
// in the first of slots 0 to 8 that is free, else in slot 9, which is replaced. The copy goes to the
// application data folder, or next to the file when that folder takes none.
class BackupCopy {
public:
    static constexpr int slotCount = 10;

    // The copy's path, or an empty path when no copy could be made.
    static std::filesystem::path Make(const std::filesystem::path& file, const std::string& stem);
    static std::filesystem::path SlotPath(const std::filesystem::path& folder, const std::string& stem, int slot);
};

} // namespace orbeat
