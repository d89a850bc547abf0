#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Triangles with a position, a normal and a colour per vertex. Shared between renderers through
// std::shared_ptr; the real backend uploads it once and again only after a change (Version grows).
// Triangles are wound clockwise when seen from their front, in the game's left-handed frame.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");

    const std::string& Name() const { return name; }
    // Unique per mesh for the lifetime of the process.
    uint64_t Id() const { return id; }
    // Grows on every change of the vertices or triangles.
    uint64_t Version() const { return version; }

    const std::vector<Vector3>& Positions() const { return positions; }
    const std::vector<Vector3>& Normals() const { return normals; }
    const std::vector<Color>& Colors() const { return colors; }
    // Three vertex indices per triangle.
    const std::vector<uint32_t>& Indices() const { return indices; }
    size_t VertexCount() const { return positions.size(); }

    // Replaces the whole mesh; normals and colours must match positions in count (missing colours are
    // white, missing normals are computed smooth). Indices out of range are dropped with their triangle.
    void Set(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Color> colors,
             std::vector<uint32_t> indices);
    // Sets every vertex colour.
    void SetColor(Color color);
    // Smallest and largest corner of the box around the vertices (zero for an empty mesh).
    Vector3 BoundsMin() const { return boundsMin; }
    Vector3 BoundsMax() const { return boundsMax; }

private:
    std::string name;
    uint64_t id;
    uint64_t version = 0;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

} // namespace engine
