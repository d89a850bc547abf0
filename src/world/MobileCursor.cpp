#include "world/MobileCursor.h"

#include "world/WorldMapManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"

namespace orbeat {

void MobileCursor::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    const engine::Ref<MobileCursor> self(this);
    button->OnClick().Add([self] {
        if (self) self->OnMobileCursorClick(self->key);
    });
}

void MobileCursor::OnMobileCursorClick(const std::string& pressed) {
    // A click selects its button; the map's own pointer presses and Return must not stay with it.
    if (engine::Input::SelectedElement() == GetGameObject()) engine::Input::SetSelectedElement(nullptr);
    if (WorldMapManager* map = WorldMapManager::Ins()) map->MobileCursorPress(pressed);
}

} // namespace orbeat
