/*
 * Writes a store's content through the engine's file functions and remembers whether the last
 * attempt failed.
 */
#include "persistence/StoredFile.h"

#include "engine/Files.h"

#include <iostream>

namespace orbeat {

StoredFile::StoredFile(std::filesystem::path path) : path(std::move(path)) {
    // The parameter of the same name has been moved from, so the member must be named through
    // this.
    engine::Files::RemoveStaleTemporaries(this->path);
}

bool StoredFile::Replace(const std::string& content) {
    if (engine::Files::WriteAllText(path, content)) {
        isWriteFailing = false;
        return true;
    }
    // Keeps a run of failures down to one message.
    if (!isWriteFailing) {
        std::cerr << "orbeat: could not write " << path.string()
                  << (engine::Files::Exists(path) ? "; the previous file is kept" : "; there is no such file yet")
                  << " and the game goes on with the values in memory\n";
        isWriteFailing = true;
    }
    return false;
}

} // namespace orbeat
