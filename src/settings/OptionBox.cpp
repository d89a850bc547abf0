/*
 * Reads one setting from SettingManager as text for its row and passes clicks back to it. A step
 * is stored first and the text is then read back, so the row shows what the store holds, not what
 * was asked for.
 */
#include "settings/OptionBox.h"

#include "core/ResourceManager.h"
#include "persistence/SettingManager.h"
#include "settings/SettingUIManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace orbeat {

void OptionBox::Start() { SetOptionText(); }

void OptionBox::SetOptionText() {
    if (!optionTextChanger || !optionTMPUI) return;
    SettingManager& setting = *SettingManager::Ins();
    if (isGetByStringType) {
        optionTMPUI->SetText(setting.GetCurrentOptionStringForText(optionIndex));
        return;
    }
    const std::string number = std::to_string(setting.GetCurrentOptionIndexForText(optionIndex));
    if (isKeyType) optionTextChanger->TextChange(keyOrTextBase + number);
    else optionTMPUI->SetText(TextFormat::Composite(keyOrTextBase, {number}));
    // With base "SE_Zoom" and number 2 the description's key is "SE_ZoomA2". Rows that take the
    // store's own string have returned above and leave this line alone.
    if (additionalTextChanger) additionalTextChanger->TextChange(keyOrTextBase + descriptionInfix + number);
}

void OptionBox::OnChangeButtonClick(bool isNext) {
    SettingManager::Ins()->SetOptionIndex(optionIndex, isNext);
    SetOptionText();
    OnSingleButtonClick();
}

void OptionBox::OnSingleButtonClick() {
    if (SettingUIManager* screen = SettingUIManager::Ins()) screen->MoveSelector(GetTransform());
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
}

} // namespace orbeat
