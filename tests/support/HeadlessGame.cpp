/*
 * Builds the game around a test, restarts it on request and takes it down afterwards.
 */
#include "HeadlessGame.h"

#include "content/Content.h"

#include "engine/Files.h"
#include "engine/Resources.h"

namespace support {

HeadlessGame::HeadlessGame(const std::string& label, bool makeFolder) : folder(label, makeFolder) {
    engine::Files::SetDataFolders(dataDir, dataDir);
    orbeat::Content::RegisterAll();
}

HeadlessGame::~HeadlessGame() {
    run.reset();
    engine::Resources::ClearAdded();
}

void HeadlessGame::Relaunch() {
    run.reset();
    // Reuses the optional's storage, so the engine reference reaches the new engine.
    run.emplace(backend);
}

} // namespace support
