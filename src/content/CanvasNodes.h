#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/TextLabel.h"
#include "engine/Texture2D.h"
#include "engine/Vector2.h"

#include <memory>
#include <string>

namespace orbeat {

class TextChanger;

// The small steps every canvas template is built from: rectangles placed on their parent, and the
// images and labels they show.
class CanvasNodes {
public:
    static constexpr engine::Vector2 center{0.5f, 0.5f};

    // A rectangle of size anchored at anchor of its parent, its pivot at position from there.
    static engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                                    engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // A rectangle centred at position from its parent's centre.
    static engine::GameObject* Centered(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                        engine::Vector2 size);
    // Fills its parent's rectangle, grown by margin on every side.
    static engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent, float margin = 0.0f);

    static engine::Image* AddImage(engine::GameObject* object, engine::Color color,
                                   std::shared_ptr<engine::Texture2D> sprite = nullptr, bool catchesPointer = false);
    // A label that shrinks its text to fit the rectangle, never above fontSize.
    static engine::TextLabel* AddLabel(engine::GameObject* object, const std::string& text, float fontSize,
                                       engine::TextAlignment alignment = engine::TextAlignment::Center,
                                       engine::Color color = engine::Color::White());
    // A label that shows the text of key in the chosen language.
    static TextChanger* AddLocalized(engine::GameObject* object, const std::string& key, float fontSize,
                                     engine::TextAlignment alignment = engine::TextAlignment::Center,
                                     engine::Color color = engine::Color::White());
};

} // namespace orbeat
