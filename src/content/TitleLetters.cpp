/*
 * Builds extruded letter meshes from a small table of strokes. LetterOf gives a letter's advance
 * and strokes in glyph units, where the baseline is y 0 and the cap height is 1. Outline turns
 * each stroke into a closed polygon, and AddLetter extrudes those polygons twice, as the face and
 * as a wider rim. Glyph places one letter around x 0, while Word first measures the text so that
 * it can lay the letters out from the left.
 */
#include "content/TitleLetters.h"

#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"

#include <cmath>
#include <vector>

namespace orbeat {

using engine::Vector2;

namespace {

// Stroke width at cap height 1.
constexpr float stroke = 0.2f;
// How far the rim reaches out around the face, at cap height 1.
constexpr float rimWidth = 0.055f;

// A straight stroke along the centre line a to b, or a band of an ellipse around centre with outer radii
// (rx, ry) from angle a0 to a1 (degrees, counterclockwise from +x).
struct Stroke {
    enum class Kind { Bar, Arc } kind;
    // A bar runs from a to b; an arc keeps its centre in a and leaves b unused.
    Vector2 a, b;
    float rx = 0.0f, ry = 0.0f, a0 = 0.0f, a1 = 0.0f;
};

Stroke Bar(float ax, float ay, float bx, float by) { return {Stroke::Kind::Bar, {ax, ay}, {bx, by}}; }
Stroke Arc(float cx, float cy, float rx, float ry, float a0, float a1) { return {Stroke::Kind::Arc, {cx, cy}, {}, rx, ry, a0, a1}; }

struct Letter {
    float advance = 0.0f;
    std::vector<Stroke> strokes;
};

// Bars are given by centre lines, so s, half a stroke, insets them from the letter's edges: an
// upright at x 0.1 covers 0 to 0.2. Strokes may overlap, as each one is extruded separately. An
// arc's outer radii must exceed stroke plus rimWidth, 0.255, or the rim's inner radius turns
// negative; the upper bowl of B, at 0.28, leaves 0.025.
Letter LetterOf(char letter) {
    const float s = stroke * 0.5f;
    switch (letter) {
    case 'A': return {0.78f, {Bar(0.1f, 0.0f, 0.39f, 1.0f), Bar(0.68f, 0.0f, 0.39f, 1.0f), Bar(0.22f, 0.34f, 0.56f, 0.34f),
                              Bar(0.3f, 1.0f - s, 0.48f, 1.0f - s)}};
    // Each bowl's ends line up with the bars that lead into it: the upper arc spans y 0.4 to 1, so
    // its lower end covers 0.4 to 0.6, just like the bar at 0.5.
    case 'B': return {0.7f, {Bar(s, 0.0f, s, 1.0f), Bar(s, 1.0f - s, 0.36f, 1.0f - s), Bar(s, 0.5f, 0.38f, 0.5f),
                             Bar(s, s, 0.4f, s), Arc(0.36f, 0.7f, 0.28f, 0.3f, -90.0f, 90.0f), Arc(0.4f, 0.3f, 0.3f, 0.3f, -90.0f, 90.0f)}};
    case 'E': return {0.62f, {Bar(s, 0.0f, s, 1.0f), Bar(s, 1.0f - s, 0.62f, 1.0f - s), Bar(s, 0.5f, 0.54f, 0.5f), Bar(s, s, 0.62f, s)}};
    case 'G': return {0.8f, {Arc(0.4f, 0.5f, 0.4f, 0.5f, 40.0f, 360.0f), Bar(0.44f, 0.42f, 0.8f - s, 0.42f)}};
    case 'H': return {0.72f, {Bar(s, 0.0f, s, 1.0f), Bar(0.72f - s, 0.0f, 0.72f - s, 1.0f), Bar(s, 0.5f, 0.72f - s, 0.5f)}};
    case 'L': return {0.6f, {Bar(s, 0.0f, s, 1.0f), Bar(s, s, 0.6f, s)}};
    case 'M': return {0.9f, {Bar(s, 0.0f, s, 1.0f), Bar(0.9f - s, 0.0f, 0.9f - s, 1.0f), Bar(s + 0.02f, 0.97f, 0.45f, 0.32f),
                             Bar(0.88f - s, 0.97f, 0.45f, 0.32f)}};
    case 'N': return {0.74f, {Bar(s, 0.0f, s, 1.0f), Bar(0.74f - s, 0.0f, 0.74f - s, 1.0f), Bar(s + 0.03f, 0.97f, 0.71f - s, 0.03f)}};
    // Two half rings keep each outline open at its ends, and give the circle 20 segments instead
    // of 10.
    case 'O': return {0.8f, {Arc(0.4f, 0.5f, 0.4f, 0.5f, 0.0f, 180.0f), Arc(0.4f, 0.5f, 0.4f, 0.5f, 180.0f, 360.0f)}};
    case 'P': return {0.68f, {Bar(s, 0.0f, s, 1.0f), Bar(s, 1.0f - s, 0.36f, 1.0f - s), Bar(s, 0.42f, 0.36f, 0.42f),
                              Arc(0.36f, 0.66f, 0.32f, 0.34f, -90.0f, 90.0f)}};
    case 'R': return {0.72f, {Bar(s, 0.0f, s, 1.0f), Bar(s, 1.0f - s, 0.36f, 1.0f - s), Bar(s, 0.48f, 0.36f, 0.48f),
                              Arc(0.36f, 0.69f, 0.3f, 0.31f, -90.0f, 90.0f), Bar(0.36f, 0.46f, 0.66f, 0.04f)}};
    case 'T': return {0.72f, {Bar(0.0f, 1.0f - s, 0.72f, 1.0f - s), Bar(0.36f, 0.0f, 0.36f, 1.0f - s)}};
    case 'Y': return {0.74f, {Bar(0.08f, 1.0f, 0.37f, 0.46f), Bar(0.66f, 1.0f, 0.37f, 0.46f), Bar(0.37f, 0.0f, 0.37f, 0.52f)}};
    // Characters not listed, lower case and the space included, have no strokes but still take up
    // 0.4 of the height.
    default: return {0.4f, {}};
    }
}

// The outline of a stroke grown by grow on every side, in glyph units.
std::vector<Vector2> Outline(const Stroke& s, float grow) {
    std::vector<Vector2> points;
    if (s.kind == Stroke::Kind::Bar) {
        Vector2 d{s.b.x - s.a.x, s.b.y - s.a.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A bar without length has no direction, and dividing by it would fail.
        if (length <= 0.0f) return points;
        d = {d.x / length, d.y / length};
        const float half = stroke * 0.5f + grow;
        const Vector2 n{-d.y * half, d.x * half};
        const Vector2 a{s.a.x - d.x * grow, s.a.y - d.y * grow};
        const Vector2 b{s.b.x + d.x * grow, s.b.y + d.y * grow};
        points = {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}};
        return points;
    }
    constexpr int steps = 10;
    const auto at = [&](float rx, float ry, int i) {
        const float angle = (s.a0 + (s.a1 - s.a0) * static_cast<float>(i) / steps) * engine::Mathf::Deg2Rad;
        return Vector2{s.a.x + rx * std::cos(angle), s.a.y + ry * std::sin(angle)};
    };
    // The outer edge is walked forward and the inner edge back, which closes the band as one
    // polygon of 22 points.
    for (int i = 0; i <= steps; ++i) points.push_back(at(s.rx + grow, s.ry + grow, i));
    for (int i = steps; i >= 0; --i) points.push_back(at(s.rx - stroke - grow, s.ry - stroke - grow, i));
    return points;
}

// Adds letter's face and rim, its left edge at x and its baseline at −height/2.
void AddLetter(engine::MeshBuilder& mesh, const Letter& shape, float x, float height, engine::Color face, engine::Color rim) {
    // Placement scales only x and y by height, so depth and z must arrive already multiplied by
    // it. The rim starts 0.045 of the height further along +z than the face, which leaves the face
    // in front where the two overlap.
    const auto add = [&](float grow, float depth, float z, engine::Color color) {
        mesh.SetColor(color).SetPlacement(
            engine::Matrix4x4::TRS({x, -0.5f * height, z}, engine::Quaternion::Identity(), {height, height, 1.0f}));
        for (const Stroke& s : shape.strokes) mesh.AddExtrusion(Outline(s, grow), depth);
    };
    add(0.0f, 0.16f * height, 0.0f, face);
    add(rimWidth, 0.16f * height, 0.045f * height, rim);
}

} // namespace

bool TitleLetters::HasGlyph(char letter) { return !LetterOf(letter).strokes.empty(); }

float TitleLetters::Advance(char letter) { return LetterOf(letter).advance; }

std::shared_ptr<engine::Mesh> TitleLetters::Glyph(char letter, float height, engine::Color face, engine::Color rim) {
    const Letter shape = LetterOf(letter);
    engine::MeshBuilder mesh(engine::Shading::Flat);
    AddLetter(mesh, shape, -shape.advance * 0.5f * height, height, face, rim);
    return mesh.Build(std::string("TitleLetter_") + letter);
}

std::shared_ptr<engine::Mesh> TitleLetters::Word(const std::string& text, float height, float gap, engine::Color face,
                                                 engine::Color rim) {
    float width = 0.0f;
    for (char c : text) width += LetterOf(c).advance * height + gap;
    // Every letter added a gap, but none follows the last. For "ON" at height 1 and gap 0.1 the
    // width is 0.8 + 0.74 + 0.1 = 1.64, so O starts at -0.82 and N at 0.08, ending at 0.82.
    if (!text.empty()) width -= gap;
    engine::MeshBuilder mesh(engine::Shading::Flat);
    float x = -width * 0.5f;
    for (char c : text) {
        const Letter shape = LetterOf(c);
        AddLetter(mesh, shape, x, height, face, rim);
        x += shape.advance * height + gap;
    }
    return mesh.Build("TitleWord_" + text);
}

} // namespace orbeat
