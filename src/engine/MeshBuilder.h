#pragma once

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Shading { Smooth, Flat };

// Builds procedural meshes out of primitives. Every primitive is centred on the origin in its own frame
// and placed by the current placement matrix; its vertices take the current colour. With flat shading
// every triangle gets its own vertices and face normal; with smooth shading curved surfaces share
// vertices with their surface normal (caps and box faces stay sharp).
class MeshBuilder {
public:
    explicit MeshBuilder(Shading shading = Shading::Smooth) : shading(shading) {}

    MeshBuilder& SetColor(Color value);
    // Placement of the primitives added next (translation, rotation, scale as a matrix).
    MeshBuilder& SetPlacement(const Matrix4x4& value);

    // A box of the given full size.
    MeshBuilder& AddBox(Vector3 size);
    // A box whose edges and corners are rounded with radius (at most half the smallest side).
    MeshBuilder& AddRoundedBox(Vector3 size, float radius, int segments = 4);
    // A box whose edges are cut off by one slanted face each and whose corners by a triangle, bevel deep
    // (at most half the smallest side): the look of a rounded box of one segment in 44 triangles.
    MeshBuilder& AddBevelledBox(Vector3 size, float bevel);
    MeshBuilder& AddSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
    // Upright along y, height in total.
    MeshBuilder& AddCylinder(float radius, float height, int segments = 24);
    // Base at -height/2, apex at +height/2.
    MeshBuilder& AddCone(float radius, float height, int segments = 24);
    // Upright along y, height in total including the two half spheres (at least 2 × radius).
    MeshBuilder& AddCapsule(float radius, float height, int segments = 24);
    // Ring in the xz plane around the y axis.
    MeshBuilder& AddTorus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 16);
    // A closed outline in the xy plane (either winding, no self-intersections) extruded along z by depth,
    // centred on z = 0. Outlines of fewer than three points add nothing.
    MeshBuilder& AddExtrusion(const std::vector<Vector2>& outline, float depth);

    size_t VertexCount() const { return positions.size(); }
    std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;

    static std::shared_ptr<Mesh> Box(Vector3 size, Color color = Color::White());
    static std::shared_ptr<Mesh> Sphere(float radius, Color color = Color::White(), Shading shading = Shading::Smooth);

private:
    using SurfacePoint = std::function<void(float u, float v, Vector3& position, Vector3& normal)>;

    // A (columns + 1) × (rows + 1) grid over u, v in [0, 1]; normals are the surface's.
    void AddGrid(int columns, int rows, const SurfacePoint& point);
    // One triangle, turned so that its front faces along the given normals.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc);
    // A flat polygon (convex or not) with one normal, triangulated by ear clipping in its own plane.
    void AddCap(const std::vector<Vector3>& ring, Vector3 normal);
    uint32_t AddVertex(Vector3 position, Vector3 normal);

    Shading shading;
    Color color = Color::White();
    Matrix4x4 placement;
    Matrix4x4 normalPlacement;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
};

} // namespace engine
