#include "content/Content.h"

#include "content/BackgroundTemplates.h"
#include "content/StageInfoTemplate.h"

namespace orbeat {

void Content::RegisterAll() {
    StageInfoTemplate::Register();
    BackgroundTemplates::Register();
}

} // namespace orbeat
