/*
 * Runs the registration of every template group and scene builder listed below, one after another
 * in a fixed order, so that a single call prepares the game's content.
 */
#include "content/Content.h"

#include "content/BackgroundTemplates.h"
#include "content/CharacterTemplates.h"
#include "content/EndingSceneBuilder.h"
#include "content/IntroTemplates.h"
#include "content/LatencySceneBuilder.h"
#include "content/MobileCursorCanvasTemplate.h"
#include "content/MonsterTemplates.h"
#include "content/PathTemplates.h"
#include "content/PlaySceneBuilder.h"
#include "content/ResourceManagerTemplate.h"
#include "content/StageInfoTemplate.h"
#include "content/TutorialArrow2DTemplate.h"
#include "content/TutorialArrow3DTemplate.h"
#include "content/UICanvasTemplate.h"
#include "content/WorldMapSceneBuilder.h"

namespace orbeat {

void Content::RegisterAll() {
    StageInfoTemplate::Register();
    BackgroundTemplates::Register();
    PathTemplates::Register();
    MonsterTemplates::Register();
    // Reads the looks and motions from their JSON files at once. A ResourceError thrown here
    // leaves RegisterAll, and the registrations after this line do not run.
    CharacterTemplates::Register();
    ResourceManagerTemplate::Register();
    UICanvasTemplate::Register();
    PlaySceneBuilder::Register();
    IntroTemplates::Register();
    MobileCursorCanvasTemplate::Register();
    TutorialArrow3DTemplate::Register();
    TutorialArrow2DTemplate::Register();
    WorldMapSceneBuilder::Register();
    LatencySceneBuilder::Register();
    EndingSceneBuilder::Register();
}

} // namespace orbeat
