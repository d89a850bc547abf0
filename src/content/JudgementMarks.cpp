/*
 * Makes words into flat meshes out of stroke letters. Build centres one or two lines on the origin
 * and lays each down twice, wide and dark, then narrow and coloured; AddLine walks the characters
 * and AddStrokes turns the polylines from Glyph into boxes and round joints. Letters and widths
 * are in grid units, which the placements shrink by scale, while the low and high bounds are world
 * units. The five marks are built on first use and kept.
 */
#include "content/JudgementMarks.h"

#include "engine/Color.h"
#include "engine/Mathf.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshBuilder.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"

#include <cmath>
#include <vector>

namespace orbeat {

using engine::Vector2;
using engine::Vector3;

namespace {

// Letters on a grid 0.9 wide and 1.4 high, as polylines.
using Stroke = std::vector<Vector2>;

// A character not listed has no strokes. A space is meant to end up there, but a letter would
// leave a blank of full width, so add its strokes here before using it in a mark.
std::vector<Stroke> Glyph(char letter) {
    switch (letter) {
    case 'A': return {{{0.0f, 0.0f}, {0.45f, 1.4f}, {0.9f, 0.0f}}, {{0.2f, 0.5f}, {0.7f, 0.5f}}};
    case 'C':
        return {{{0.9f, 1.15f}, {0.65f, 1.4f}, {0.25f, 1.4f}, {0.0f, 1.15f}, {0.0f, 0.25f}, {0.25f, 0.0f},
                 {0.65f, 0.0f}, {0.9f, 0.25f}}};
    case 'E': return {{{0.85f, 1.4f}, {0.0f, 1.4f}, {0.0f, 0.0f}, {0.85f, 0.0f}}, {{0.0f, 0.72f}, {0.65f, 0.72f}}};
    case 'F': return {{{0.85f, 1.4f}, {0.0f, 1.4f}, {0.0f, 0.0f}}, {{0.0f, 0.72f}, {0.65f, 0.72f}}};
    case 'L': return {{{0.0f, 1.4f}, {0.0f, 0.0f}, {0.85f, 0.0f}}};
    case 'O':
        return {{{0.25f, 0.0f}, {0.0f, 0.25f}, {0.0f, 1.15f}, {0.25f, 1.4f}, {0.65f, 1.4f}, {0.9f, 1.15f},
                 {0.9f, 0.25f}, {0.65f, 0.0f}, {0.25f, 0.0f}}};
    case 'P':
        return {{{0.0f, 0.0f}, {0.0f, 1.4f}, {0.65f, 1.4f}, {0.9f, 1.18f}, {0.9f, 0.92f}, {0.65f, 0.7f}, {0.0f, 0.7f}}};
    case 'R':
        return {{{0.0f, 0.0f}, {0.0f, 1.4f}, {0.65f, 1.4f}, {0.9f, 1.18f}, {0.9f, 0.92f}, {0.65f, 0.7f}, {0.0f, 0.7f}},
                {{0.5f, 0.7f}, {0.9f, 0.0f}}};
    case 'T': return {{{0.0f, 1.4f}, {0.9f, 1.4f}}, {{0.45f, 1.4f}, {0.45f, 0.0f}}};
    case 'Y': return {{{0.0f, 1.4f}, {0.45f, 0.72f}, {0.9f, 1.4f}}, {{0.45f, 0.72f}, {0.45f, 0.0f}}};
    default: return {};
    }
}

constexpr float glyphWidth = 0.9f;
constexpr float glyphHeight = 1.4f;
constexpr float advance = 1.1f;
constexpr float spaceAdvance = 0.7f;
constexpr float lineGap = 0.45f;
constexpr float strokeWidth = 0.3f;
constexpr float outlineWidth = 0.6f;
constexpr float scale = JudgementMarks::letterHeight / glyphHeight;

// The last letter has no spacing after it, so 1.1 − 0.9 = 0.2 comes off: "LATE" is 4 * 1.1 − 0.2 =
// 4.2 wide.
float LineWidth(const std::string& line) {
    float width = 0.0f;
    for (char c : line) width += c == ' ' ? spaceAdvance : advance;
    return line.empty() ? 0.0f : width - (advance - glyphWidth);
}

// Strokes of width w between heights low and high: a box per segment and a round joint at every point.
void AddStrokes(engine::MeshBuilder& mesh, const std::vector<Stroke>& strokes, Vector2 origin, float w, float low,
                float high) {
    // Divided by scale because the placements below multiply by it again, which leaves the
    // thickness at exactly high − low in world units.
    const float height = (high - low) / scale;
    const float y = (high + low) * 0.5f / scale;
    for (const Stroke& stroke : strokes) {
        for (size_t i = 0; i < stroke.size(); ++i) {
            const Vector2 p = stroke[i] + origin;
            mesh.SetPlacement(engine::Matrix4x4::Scale({scale, scale, scale}) *
                              engine::Matrix4x4::Translate({p.x, y, p.y}));
            mesh.AddCylinder(w * 0.5f, height, 10);
            // The last point gets just its joint. A closed letter such as O repeats its first
            // point at the end to close the loop.
            if (i + 1 == stroke.size()) continue;
            const Vector2 q = stroke[i + 1] + origin;
            const Vector3 from{p.x, y, p.y}, to{q.x, y, q.y};
            const Vector3 along = to - from;
            const float length = along.Magnitude();
            // Two points in one place would make the division below a division by zero; the joint
            // already covers that spot.
            if (length < 1e-4f) continue;
            // Turns the box's z axis along the segment, which is why length is the third size of
            // the box.
            const engine::Quaternion turn = engine::Quaternion::LookRotation(along / length, Vector3::Up());
            mesh.SetPlacement(engine::Matrix4x4::Scale({scale, scale, scale}) *
                              engine::Matrix4x4::TRS((from + to) * 0.5f, turn, Vector3::One()));
            mesh.AddBox({w, height, length});
        }
    }
}

void AddLine(engine::MeshBuilder& mesh, const std::string& line, float baseline, float w, float low, float high) {
    float x = -LineWidth(line) * 0.5f;
    for (char c : line) {
        AddStrokes(mesh, Glyph(c), {x, baseline}, w, low, high);
        x += c == ' ' ? spaceAdvance : advance;
    }
}

} // namespace

std::shared_ptr<engine::Mesh> JudgementMarks::Build(const std::string& name, const std::string& top,
                                                    const std::string& bottom, float red, float green, float blue) {
    engine::MeshBuilder mesh(engine::Shading::Flat);
    const bool twoLines = !bottom.empty();
    const float totalHeight = twoLines ? 2.0f * glyphHeight + lineGap : glyphHeight;
    // Two lines are 3.25 high in all, with baselines at 0.225 and −1.625. The lower line's tops
    // reach −0.225, which leaves the 0.45 gap around the middle.
    const float topBaseline = totalHeight * 0.5f - glyphHeight;
    const float bottomBaseline = -totalHeight * 0.5f;
    mesh.SetColor({0.1f, 0.07f, 0.14f});
    // The dark strokes are 0.6 wide against 0.3, so a rim of 0.15 shows on each side. Their top,
    // 0.004, lies below the coloured top at 0.014, so the two faces never share a plane and
    // flicker.
    AddLine(mesh, top, topBaseline, outlineWidth, -0.012f, 0.004f);
    if (twoLines) AddLine(mesh, bottom, bottomBaseline, outlineWidth, -0.012f, 0.004f);
    mesh.SetColor({red, green, blue});
    AddLine(mesh, top, topBaseline, strokeWidth, -0.004f, 0.014f);
    if (twoLines) AddLine(mesh, bottom, bottomBaseline, strokeWidth, -0.004f, 0.014f);
    return mesh.Build(name);
}

Vector3 JudgementMarks::PlaceUnder(Vector3 node) {
    // The deepest word (two lines with their outline) reaches this far from its middle in its own plane; the
    // tilt brings its near edge that much nearer the stone.
    constexpr float halfDepth = (glyphHeight + lineGap * 0.5f + outlineWidth * 0.5f) * scale;
    // Comes to about 0.2 * 0.82 = 0.16, so the middle of the mark stands 0.46 + 0.16 = 0.62 out
    // from the stone's centre. Taking off node.x and node.z turns that into a place relative to
    // the node, while lift is counted from the node's own height.
    const float reachBack = halfDepth * std::cos(tiltDegrees * engine::Mathf::Deg2Rad);
    return {-node.x, lift, -(standOff + reachBack) - node.z};
}

std::shared_ptr<engine::Mesh> JudgementMarks::Perfect() {
    // A local static is made at the first call and lives to the end of the program. The callers
    // share one mesh, so a change made through one pointer shows on all marks of this kind.
    static const auto mesh = Build("PerfectMark", "PERFECT", "", 1.0f, 0.84f, 0.18f);
    return mesh;
}

std::shared_ptr<engine::Mesh> JudgementMarks::Early() {
    static const auto mesh = Build("EarlyMark", "EARLY", "", 0.35f, 0.78f, 1.0f);
    return mesh;
}

std::shared_ptr<engine::Mesh> JudgementMarks::Late() {
    static const auto mesh = Build("LateMark", "LATE", "", 1.0f, 0.56f, 0.2f);
    return mesh;
}

std::shared_ptr<engine::Mesh> JudgementMarks::TooEarly() {
    static const auto mesh = Build("TooEarlyMark", "TOO", "EARLY", 0.98f, 0.32f, 0.62f);
    return mesh;
}

std::shared_ptr<engine::Mesh> JudgementMarks::TooLate() {
    static const auto mesh = Build("TooLateMark", "TOO", "LATE", 1.0f, 0.24f, 0.22f);
    return mesh;
}

} // namespace orbeat
