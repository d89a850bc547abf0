#include "content/Content.h"

#include "content/BackgroundTemplates.h"
#include "content/PathTemplates.h"
#include "content/StageInfoTemplate.h"

namespace orbeat {

void Content::RegisterAll() {
    StageInfoTemplate::Register();
    BackgroundTemplates::Register();
    PathTemplates::Register();
}

} // namespace orbeat
