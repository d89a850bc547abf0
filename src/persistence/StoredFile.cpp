#include "persistence/StoredFile.h"

#include "engine/Files.h"

#include <iostream>

namespace orbeat {

bool StoredFile::Replace(const std::string& content) {
    if (engine::Files::WriteAllText(path, content)) {
        isFailureReported = false;
        return true;
    }
    if (!isFailureReported) {
        std::cerr << "orbeat: could not write " << path.string()
                  << "; the previous file is kept and the game goes on with the values in memory\n";
        isFailureReported = true;
    }
    return false;
}

} // namespace orbeat
