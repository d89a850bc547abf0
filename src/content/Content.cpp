#include "content/Content.h"

#include "content/StageInfoTemplate.h"

namespace orbeat {

void Content::RegisterAll() { StageInfoTemplate::Register(); }

} // namespace orbeat
