#pragma once

#include "engine/Color.h"
#include "engine/Mesh.h"

#include <memory>
#include <string>

namespace orbeat {

// The low-poly letterforms of the game's title: thick strokes and rounded bowls, extruded, each with a
// darker rim standing out behind its edges. A glyph is centred on its node: x from −Advance/2 to
// +Advance/2 and y from −height/2 to +height/2, its face toward −z.
class TitleLetters {
public:
    // The letters drawn: A B E G H L M N O P R T Y (others draw nothing).
    static bool HasGlyph(char letter);
    // Width of letter at cap height 1.
    static float Advance(char letter);
    static std::shared_ptr<engine::Mesh> Glyph(char letter, float height, engine::Color face, engine::Color rim);
    // The letters of text in one mesh, gap apart, centred on the node like a glyph.
    static std::shared_ptr<engine::Mesh> Word(const std::string& text, float height, float gap, engine::Color face,
                                              engine::Color rim);
};

} // namespace orbeat
