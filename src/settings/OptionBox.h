#pragma once

#include "core/GameTypes.h"

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"

#include <string>

namespace orbeat {

class TextChanger;

// One row of the settings screen that steps one setting: a caption, the value between a previous and a
// next arrow button, and for some rows a line under the value that says what the value does. The row's
// object is what the screen's selector marks.
class OptionBox : public engine::Component {
public:
    // Set on the template.
    engine::Ref<TextChanger> optionTextChanger;    // the value, when it is shown by key
    engine::Ref<engine::TextLabel> optionTMPUI;    // the value's label
    engine::Ref<TextChanger> additionalTextChanger; // the description line; may be absent
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> previousButton;
    // How the value shows: isGetByStringType, the settings store's text for the row; isKeyType, the text
    // of key keyOrTextBase followed by the row's number ("SE_Zoom" shows "SE_Zoom1" for 1); otherwise
    // keyOrTextBase is a format with the number as {0} ("{0} ms").
    bool isGetByStringType = false;
    bool isKeyType = false;
    std::string keyOrTextBase;
    OptionItem optionIndex = OptionItem::None;

    // The description's key: keyOrTextBase + descriptionInfix + the number.
    static constexpr const char* descriptionInfix = "A";

    // Shows the row's current value (and its description).
    void SetOptionText();
    // Steps the setting, shows it, puts the selector on this row and plays the button sound.
    void OnChangeButtonClick(bool isNext);
    // Puts the selector on this row and plays the button sound (a row that is one button).
    void OnSingleButtonClick();

    engine::Button* NextButton() const { return nextButton.Get(); }
    engine::Button* PreviousButton() const { return previousButton.Get(); }
    OptionItem OptionIndex() const { return optionIndex; }

protected:
    void Start() override;
};

} // namespace orbeat
