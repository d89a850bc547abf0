/*
 * Turns parametric surfaces, flat polygons and boxes into one growing set of vertex and index
 * arrays, which Build copies into a mesh. Curved primitives describe their surface as a function
 * of u and v and hand it to AddGrid; flat parts go through AddCap or AddTriangle. Both routes
 * orient triangles by the normals they are given, so the primitives need not care about winding.
 * Vertices pass through AddVertex, which applies the current placement and colour, so these must
 * be set before the primitive they are meant for.
 */
#include "engine/MeshBuilder.h"

#include "engine/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

MeshBuilder& MeshBuilder::SetColor(Color value) {
    color = value;
    return *this;
}

MeshBuilder& MeshBuilder::SetPlacement(const Matrix4x4& value) {
    placement = value;
    // The inverse transpose keeps normals perpendicular to a surface that is scaled unevenly:
    // under scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing. A
    // singular placement leaves normals unturned, since Inverse then returns the identity.
    normalPlacement = value.Inverse().Transposed();
    return *this;
}

uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal) {
    positions.push_back(placement.MultiplyPoint(position));
    normals.push_back(normalPlacement.MultiplyVector(normal).Normalized());
    colors.push_back(color);
    return static_cast<uint32_t>(positions.size() - 1);
}

// Works in the primitive's own frame; AddVertex applies the placement afterwards. Each call adds
// three new vertices, so neighbouring triangles share none and edges between them can stay sharp.
void MeshBuilder::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc) {
    Vector3 face = Vector3::Cross(b - a, c - a);
    // The squared length of the cross product is compared, so triangles with an area below about
    // 5e-8 are dropped. Grids rely on this where a row shrinks to a point.
    if (face.SqrMagnitude() < 1e-14f) return;
    // Only the sign matters, so the sum of the normals serves as their average. Swapping two
    // corners reverses the winding; their normals must move with them, and face is negated to stay
    // in step.
    if (Vector3::Dot(face, na + nb + nc) < 0.0f) {
        std::swap(b, c);
        std::swap(nb, nc);
        face = -face;
    }
    if (shading == Shading::Flat) {
        const Vector3 n = face.Normalized();
        na = nb = nc = n;
    }
    indices.push_back(AddVertex(a, na));
    indices.push_back(AddVertex(b, nb));
    indices.push_back(AddVertex(c, nc));
}

// Samples the surface at all grid points first, then splits each cell into two triangles along the
// same diagonal in both shading modes. On a closed surface the columns at u = 0 and u = 1 coincide
// but remain separate vertices.
void MeshBuilder::AddGrid(int columns, int rows, const SurfacePoint& point) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    std::vector<Vector3> p(static_cast<size_t>((columns + 1) * (rows + 1)));
    std::vector<Vector3> n(p.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const size_t i = static_cast<size_t>(r * (columns + 1) + c);
            point(static_cast<float>(c) / columns, static_cast<float>(r) / rows, p[i], n[i]);
        }
    auto at = [columns](int r, int c) { return static_cast<size_t>(r * (columns + 1) + c); };
    if (shading == Shading::Flat) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const size_t i00 = at(r, c), i01 = at(r, c + 1), i10 = at(r + 1, c), i11 = at(r + 1, c + 1);
                AddTriangle(p[i00], p[i01], p[i11], n[i00], n[i01], n[i11]);
                AddTriangle(p[i00], p[i11], p[i10], n[i00], n[i11], n[i10]);
            }
        return;
    }
    // The builder may already hold other primitives, so the grid's local indices are shifted by
    // the vertices present before it.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (size_t i = 0; i < p.size(); ++i) AddVertex(p[i], n[i]);
    auto triangle = [&](size_t a, size_t b, size_t c) {
        Vector3 pa = p[a], pb = p[b], pc = p[c];
        Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        if (face.SqrMagnitude() < 1e-14f) return;
        // Here a, b and c are indices into shared vertices, so swapping two of them turns the
        // triangle without touching any normal.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {base + static_cast<uint32_t>(a), base + static_cast<uint32_t>(b),
                                       base + static_cast<uint32_t>(c)});
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            triangle(at(r, c), at(r, c + 1), at(r + 1, c + 1));
            triangle(at(r, c), at(r + 1, c + 1), at(r + 1, c));
        }
}

// Ear clipping cuts off one convex corner at a time until a triangle remains, so a simple ring of
// n points without collinear corners gives n - 2 triangles. The ring is closed implicitly: its
// first point must not be repeated at the end.
void MeshBuilder::AddCap(const std::vector<Vector3>& ring, Vector3 normal) {
    if (ring.size() < 3) return;
    // Project onto the plane and clip ears of the counter-clockwise polygon.
    const Vector3 axisU = (std::fabs(normal.y) < 0.9f ? Vector3::Cross(Vector3::Up(), normal)
                                                       : Vector3::Cross(Vector3::Right(), normal))
                              .Normalized();
    // This order makes axisU × axisV point along the normal, so a positive area below means
    // counter-clockwise in the (U, V) plane. The up axis is avoided for a normal close to it, as
    // their cross product would nearly vanish.
    const Vector3 axisV = Vector3::Cross(normal, axisU);
    std::vector<Vector2> flat;
    for (const Vector3& p : ring) flat.push_back({Vector3::Dot(p, axisU), Vector3::Dot(p, axisV)});
    float area = 0.0f;
    for (size_t i = 0; i < flat.size(); ++i) {
        const Vector2 a = flat[i], b = flat[(i + 1) % flat.size()];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<size_t> left(ring.size());
    // The list holds indices into ring, reversed for a clockwise outline so that convex corners
    // have a positive cross product below: four clockwise points start as 3, 2, 1, 0.
    for (size_t i = 0; i < left.size(); ++i) left[i] = area >= 0.0f ? i : left.size() - 1 - i;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Each pass removes a corner or leaves the loop, so this bound is a backstop that is not
    // reached.
    size_t guard = left.size() * left.size();
    while (left.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vector2 a = flat[ia], b = flat[ib], c = flat[ic];
            // Reflex corners and corners on a straight line are no ears.
            if (cross(a, b, c) <= 1e-9f) continue;
            bool inside = false;
            for (size_t k : left) {
                if (k == ia || k == ib || k == ic) continue;
                const Vector2 p = flat[k];
                // Points on the border count as inside, so an ear that touches another remaining
                // corner is not cut.
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            AddTriangle(ring[ia], ring[ib], ring[ic], normal, normal, normal);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // Erasing shifts the later entries, so the search starts again from the first corner.
            break;
        }
        // Without an ear the rest of the polygon stays unfilled, and the triangles made so far are
        // kept.
        if (!clipped) break;
    }
    if (left.size() == 3) AddTriangle(ring[left[0]], ring[left[1]], ring[left[2]], normal, normal, normal);
}

MeshBuilder& MeshBuilder::AddBox(Vector3 size) {
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n;
            n[axis] = sign;
            // The two in-plane axes follow cyclically: y and z for x, z and x for y, x and y for
            // z.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::vector<Vector3> ring;
            for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                Vector3 p;
                p[axis] = sign * h[axis];
                p[ua] = su * h[ua];
                p[va] = sv * h[va];
                ring.push_back(p);
            }
            AddTriangle(ring[0], ring[1], ring[2], n, n, n);
            AddTriangle(ring[0], ring[2], ring[3], n, n, n);
        }
    return *this;
}

// Lays a grid over each of the six faces, then projects its points onto the rounded surface: every
// point goes to the nearest point of the inner box and out again by radius. Neighbouring faces
// meet at 45 degrees in the middle of the rounding.
MeshBuilder& MeshBuilder::AddRoundedBox(Vector3 size, float radius, int segments) {
    const Vector3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    const Vector3 inner = h - Vector3(radius, radius, radius);
    // Samples across one face axis: angle-uniform over each rounded band, flat in between.
    auto samples = [&](float in) {
        std::vector<float> s;
        // A face lies radius above the inner box, so an offset of radius × tan(angle) gives evenly
        // spaced angles. With 2 segments these are 22.5 and 45 degrees, the last offset being
        // radius itself, which is the edge of the box.
        for (int k = segments; k >= 1; --k) s.push_back(-(in + radius * std::tan(Mathf::PI * 0.25f * k / segments)));
        s.push_back(-in);
        // When the radius uses up this axis, -in and in are the same point, and a second sample
        // would add a column of no width.
        if (in > 0.0f) s.push_back(in);
        for (int k = 1; k <= segments; ++k) s.push_back(in + radius * std::tan(Mathf::PI * 0.25f * k / segments));
        return s;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const std::vector<float> us = samples(inner[ua]);
            const std::vector<float> vs = samples(inner[va]);
            const int columns = static_cast<int>(us.size()) - 1, rows = static_cast<int>(vs.size()) - 1;
            AddGrid(columns, rows, [&](float u, float v, Vector3& position, Vector3& normal) {
                Vector3 p;
                p[axis] = sign * h[axis];
                // AddGrid passes u as column / columns; rounding the product recovers the exact
                // column despite float error.
                p[ua] = us[static_cast<size_t>(std::lround(u * columns))];
                p[va] = vs[static_cast<size_t>(std::lround(v * rows))];
                Vector3 q;
                // Clamping gives the nearest point of the inner box. Over the flat middle only the
                // face axis differs, so the normal is the face's own; in the bands and corners it
                // turns gradually.
                for (int k = 0; k < 3; ++k) q[k] = std::clamp(p[k], -inner[k], inner[k]);
                normal = (p - q).Normalized();
                position = q + normal * radius;
            });
        }
    return *this;
}

MeshBuilder& MeshBuilder::AddBevelledBox(Vector3 size, float bevel) {
    const Vector3 h = size * 0.5f;
    bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    const Vector3 inner = h - Vector3(bevel, bevel, bevel);
    // The corner of face (axis, sign of that axis) nearest the box's corner of signs s: on the face's plane,
    // bevel in from its two edges.
    const auto corner = [&](int axis, Vector3 s) {
        // For size 2 and bevel 0.25, inner is 0.75, and the corner of the x face at signs (1, 1,
        // 1) is (1, 0.75, 0.75).
        Vector3 p{s.x * inner.x, s.y * inner.y, s.z * inner.z};
        p[axis] = s[axis] * h[axis];
        return p;
    };
    const auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        AddTriangle(a, b, c, n, n, n);
        AddTriangle(a, c, d, n, n, n);
    };
    const Vector3 signs[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        for (const float sign : {-1.0f, 1.0f}) {
            // The face.
            Vector3 ring[4], n;
            n[axis] = sign;
            for (int k = 0; k < 4; ++k) {
                Vector3 s;
                s[axis] = sign;
                s[ua] = signs[k].x;
                s[va] = signs[k].y;
                ring[k] = corner(axis, s);
            }
            quad(ring[0], ring[1], ring[2], ring[3], n);
            // The slanted face between this face and the next axis's face on the side of sign other.
            for (const float other : {-1.0f, 1.0f}) {
                Vector3 lo, hi, slant;
                lo[axis] = hi[axis] = slant[axis] = sign;
                // Pairing each axis only with the next one visits each of the 12 box edges once: 3
                // axes × 2 signs × 2 sides.
                lo[ua] = hi[ua] = slant[ua] = other;
                lo[va] = -1.0f;
                hi[va] = 1.0f;
                // Both faces' corners are taken at the same signs, so the slanted quad reuses the
                // exact edges of the two faces and leaves no gap.
                quad(corner(axis, lo), corner(axis, hi), corner(ua, hi), corner(ua, lo), slant.Normalized());
            }
        }
    }
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                const Vector3 s{x, y, z};
                const Vector3 n = s.Normalized();
                // One corner from each of the three faces that meet here. With a cube and the
                // largest bevel the faces and slants shrink to nothing, and these eight triangles
                // form an octahedron.
                AddTriangle(corner(0, s), corner(1, s), corner(2, s), n, n, n);
            }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int longitudeSegments, int latitudeSegments) {
    AddGrid(std::max(longitudeSegments, 3), std::max(latitudeSegments, 2), [radius](float u, float v, Vector3& p, Vector3& n) {
        // phi runs from the bottom pole up to the top one. At v = 0 the whole row falls on one
        // point, and the triangle of each cell with two corners there is dropped as degenerate.
        const float theta = u * 2.0f * Mathf::PI, phi = v * Mathf::PI;
        n = {std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        p = n * radius;
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side needs one row, as it is straight along y. The caps bring their own vertices, which
    // keeps the rim sharp under smooth shading.
    AddGrid(segments, 1, [radius, h](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        n = {std::cos(theta), 0.0f, std::sin(theta)};
        p = {n.x * radius, -h + v * 2.0f * h, n.z * radius};
    });
    std::vector<Vector3> bottom, top;
    // Stops before the full turn, because AddCap joins the last point to the first.
    for (int i = 0; i < segments; ++i) {
        const float theta = 2.0f * Mathf::PI * i / segments;
        bottom.push_back({std::cos(theta) * radius, -h, std::sin(theta) * radius});
        top.push_back({std::cos(theta) * radius, h, std::sin(theta) * radius});
    }
    AddCap(bottom, Vector3::Down());
    AddCap(top, Vector3::Up());
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side's normal rises by radius / height for each unit outward, which makes it
    // perpendicular to the slanted line: radius 1 and height 1 tilt it up by 45 degrees. The lower
    // limit avoids dividing by zero for a flat cone.
    const float slope = radius / std::max(height, 1e-6f);
    // With smooth shading the apex row keeps a sliver of radius so that its triangles are not degenerate;
    // flat shading meets at one apex point, each segment one triangle instead of a triangle and a sliver.
    const float apex = shading == Shading::Flat ? 0.0f : 1e-3f;
    AddGrid(segments, 1, [radius, h, slope, apex](float u, float v, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        n = Vector3(std::cos(theta), slope, std::sin(theta)).Normalized();
        const float r = radius * std::max(1.0f - v, apex);
        p = {std::cos(theta) * r, -h + v * 2.0f * h, std::sin(theta) * r};
    });
    std::vector<Vector3> bottom;
    for (int i = 0; i < segments; ++i) {
        const float theta = 2.0f * Mathf::PI * i / segments;
        bottom.push_back({std::cos(theta) * radius, -h, std::sin(theta) * radius});
    }
    AddCap(bottom, Vector3::Down());
    return *this;
}

MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // Half the length of the straight part: height 3 and radius 0.5 give 1. A height below 2 ×
    // radius gives 0, and the shape becomes a plain sphere.
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    const int half = std::max(segments / 4, 2);
    // Rows 0..half: lower half sphere, half+1..2·half+1: upper half sphere.
    AddGrid(segments, 2 * half + 1, [=](float u, float v, Vector3& p, Vector3& n) {
        const int row = static_cast<int>(std::lround(v * (2 * half + 1)));
        const bool upper = row > half;
        // Rows half and half + 1 both lie at 90 degrees, one moved down and one up, so the cells
        // between them form the straight side. With 24 segments half is 6: rows 6 and 7 both give
        // 90 degrees, and row 13 gives 180.
        const float phi = Mathf::PI * 0.5f * (upper ? static_cast<float>(row - 1) : static_cast<float>(row)) / half;
        const float theta = u * 2.0f * Mathf::PI;
        n = {std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        p = n * radius + Vector3(0.0f, upper ? straight : -straight, 0.0f);
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    AddGrid(std::max(majorSegments, 3), std::max(minorSegments, 3),
            [majorRadius, minorRadius](float u, float v, Vector3& p, Vector3& n) {
                // theta goes around the y axis and phi around the tube; the normal points from the
                // tube's centre line outward.
                const float theta = u * 2.0f * Mathf::PI, phi = v * 2.0f * Mathf::PI;
                const Vector3 ring{std::cos(theta), 0.0f, std::sin(theta)};
                n = ring * std::cos(phi) + Vector3::Up() * std::sin(phi);
                p = ring * majorRadius + n * minorRadius;
            });
    return *this;
}

MeshBuilder& MeshBuilder::AddExtrusion(const std::vector<Vector2>& outline, float depth) {
    if (outline.size() < 3) return *this;
    const float h = depth * 0.5f;
    // The sign of this doubled area is needed only for the side normals, since AddCap finds the
    // winding of the caps itself.
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<Vector3> front, back;
    for (const Vector2& p : outline) {
        front.push_back({p.x, p.y, -h});
        back.push_back({p.x, p.y, h});
    }
    AddCap(front, Vector3::Back());
    AddCap(back, Vector3::Forward());
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Outward normal of the edge for a counter-clockwise outline; turned for a clockwise one.
        Vector3 n = Vector3(b.y - a.y, a.x - b.x, 0.0f).Normalized();
        // On a counter-clockwise square the edge from (0, 0) to (1, 0) has the normal (0, -1),
        // away from the inside; a clockwise outline would give the opposite.
        if (area < 0.0f) n = -n;
        AddTriangle(front[i], front[(i + 1) % outline.size()], back[(i + 1) % outline.size()], n, n, n);
        AddTriangle(front[i], back[(i + 1) % outline.size()], back[i], n, n, n);
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // The arrays are copied, so the builder can go on adding and build again. There is one normal
    // per vertex, so Set keeps these instead of computing its own.
    mesh->Set(positions, normals, colors, indices);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size, Color color) {
    return MeshBuilder(Shading::Flat).SetColor(color).AddBox(size).Build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, Color color, Shading shading) {
    return MeshBuilder(shading).SetColor(color).AddSphere(radius).Build("Sphere");
}

} // namespace engine
