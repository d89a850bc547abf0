#include "content/Content.h"

#include "content/BackgroundTemplates.h"
#include "content/CharacterTemplates.h"
#include "content/MonsterTemplates.h"
#include "content/PathTemplates.h"
#include "content/PlaySceneBuilder.h"
#include "content/ResourceManagerTemplate.h"
#include "content/StageInfoTemplate.h"
#include "content/UICanvasTemplate.h"
#include "content/WorldMapSceneBuilder.h"

namespace orbeat {

void Content::RegisterAll() {
    StageInfoTemplate::Register();
    BackgroundTemplates::Register();
    PathTemplates::Register();
    MonsterTemplates::Register();
    CharacterTemplates::Register();
    ResourceManagerTemplate::Register();
    UICanvasTemplate::Register();
    PlaySceneBuilder::Register();
    WorldMapSceneBuilder::Register();
}

} // namespace orbeat
