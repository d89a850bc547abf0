#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"

#include <string>
#include <vector>

namespace orbeat {

// Sits next to a text label and shows the localized text of one key, its placeholders {0}, {1}, ... filled
// in order with the additional texts, and shows it again whenever the language changes.
class TextChanger : public engine::Component {
public:
    // Sets the key a scene or template gives the label, without showing anything yet (the creation step
    // shows it).
    void SetKey(std::string value) { key = std::move(value); }
    const std::string& Key() const { return key; }
    const std::vector<std::string>& AdditionalTexts() const { return additionalTexts; }

    // Sets the key, the additional texts (already formatted, for example with TextFormat), or both, and shows
    // the text at once, even before the creation step (inside a template's build: when the build ends).
    void TextChange(std::string newKey);
    void TextChange(std::vector<std::string> newAdditionalTexts);
    void TextChange(std::string newKey, std::vector<std::string> newAdditionalTexts);
    // Colours the label.
    void TextColorChange(engine::Color color);

protected:
    // Initializes and shows the text, unless a text change came first.
    void Awake() override;
    void OnDestroy() override;

private:
    // Finds the label and subscribes to language changes (creating the localization service if needed).
    void Initialize();
    // Shows the key's text; a missing or empty key leaves the label as it is, a key the table lacks shows "".
    void SetText();
    engine::TextLabel* Label();

    std::string key;
    std::vector<std::string> additionalTexts;
    bool isInitialized = false;
    engine::Ref<engine::TextLabel> textLabel;
    engine::Event<>::Token subscription = 0;
};

} // namespace orbeat
