#include "HeadlessGame.h"

#include "content/Content.h"

#include "engine/Files.h"
#include "engine/Resources.h"

namespace support {

HeadlessGame::HeadlessGame(const std::string& label) : folder(label) {
    engine::Files::SetDataFolders(dataDir, dataDir);
    orbeat::Content::RegisterAll();
}

HeadlessGame::~HeadlessGame() { engine::Resources::ClearAdded(); }

} // namespace support
