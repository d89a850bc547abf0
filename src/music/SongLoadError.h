#pragma once

#include "engine/ResourceError.h"

#include <string>

namespace orbeat {

// A song that cannot be played: its resource is missing, it cannot be decoded, or the scene's audio
// player holds no clip. Path() names the resource path (or the clip) so the scene set-up can tell the
// player which song failed.
class SongLoadError : public engine::ResourceError {
public:
    SongLoadError(const std::string& path, const std::string& reason) : engine::ResourceError(path, reason) {}
};

} // namespace orbeat
