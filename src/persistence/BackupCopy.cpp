/*
 * Picks a free numbered backup name in the application data folder and copies the file there,
 * moving on to the persistent data folder when that copy fails and the two differ.
 */
#include "persistence/BackupCopy.h"

#include "engine/Files.h"

#include <vector>

namespace orbeat {

std::filesystem::path BackupCopy::SlotPath(const std::filesystem::path& folder, const std::string& stem, int slot) {
    return folder / (stem + "_BackUp_" + std::to_string(slot) + ".json");
}

std::filesystem::path BackupCopy::Make(const std::filesystem::path& file, const std::string& stem) {
    std::vector<std::filesystem::path> folders{engine::Files::ApplicationDataPath()};
    if (engine::Files::PersistentDataPath() != folders.front()) folders.push_back(engine::Files::PersistentDataPath());
    for (const auto& folder : folders) {
        // The search stops at slot 9 without testing it; when 0 to 8 are taken, 9 is overwritten.
        int slot = 0;
        while (slot < slotCount - 1 && engine::Files::Exists(SlotPath(folder, stem, slot))) ++slot;
        const std::filesystem::path backup = SlotPath(folder, stem, slot);
        if (engine::Files::Copy(file, backup, slot == slotCount - 1)) return backup;
    }
    return {};
}

} // namespace orbeat
