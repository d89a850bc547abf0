#include "persistence/TextChanger.h"

#include "persistence/LocalizationManager.h"
#include "persistence/TextFormat.h"

namespace orbeat {

void TextChanger::Awake() {
    if (isInitialized) return;
    Initialize();
    SetText();
}

void TextChanger::OnDestroy() {
    if (!isInitialized) return;
    if (LocalizationManager* localization = LocalizationManager::InsOnDestroy())
        localization->OnLocalizationChangeEvent.Remove(subscription);
}

void TextChanger::Initialize() {
    // While a template is being built the service's creation step waits for the build to end, so there is
    // none yet; the label's own creation step, which also waits for it, initializes then.
    LocalizationManager* localization = LocalizationManager::Ins();
    if (!localization) return;
    textLabel = GetComponent<engine::TextLabel>();
    const engine::Ref<TextChanger> self(this);
    subscription = localization->OnLocalizationChangeEvent.Add([self] {
        if (TextChanger* changer = self.Get()) changer->SetText();
    });
    isInitialized = true;
}

engine::TextLabel* TextChanger::Label() {
    // A template may add the label after this component; look again until one is there.
    if (!textLabel) textLabel = GetComponent<engine::TextLabel>();
    return textLabel.Get();
}

void TextChanger::TextChange(std::string newKey) {
    key = std::move(newKey);
    SetText();
}

void TextChanger::TextChange(std::vector<std::string> newAdditionalTexts) {
    additionalTexts = std::move(newAdditionalTexts);
    SetText();
}

void TextChanger::TextChange(std::string newKey, std::vector<std::string> newAdditionalTexts) {
    key = std::move(newKey);
    additionalTexts = std::move(newAdditionalTexts);
    SetText();
}

void TextChanger::TextColorChange(engine::Color color) {
    if (engine::TextLabel* label = Label()) label->SetColor(color.r, color.g, color.b, color.a);
}

void TextChanger::SetText() {
    if (!isInitialized) Initialize();
    if (!isInitialized || key.empty()) return;
    engine::TextLabel* label = Label();
    if (!label) return;
    const std::string text = LocalizationManager::Ins()->GetString(key).value_or("");
    label->SetText(additionalTexts.empty() ? text : TextFormat::Composite(text, additionalTexts));
}

} // namespace orbeat
