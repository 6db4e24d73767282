/*
 * Generates the vertices and indices of the built-in primitive shapes. BuildPrimitiveMesh picks a
 * builder, which starts from an empty mesh and appends flat faces with AddQuad, rings with
 * AddRevolution or discs with AddCap. Each helper offsets its indices by the vertices already
 * present, so parts can be combined in one mesh. Indices are 16 bits wide, which limits a mesh to
 * 65536 vertices. Triangles are wound so that their cross product points outward.
 */
#include "engine/render/MeshData.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(MeshData& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + u, normal, {1, 0}});
    m.vertices.push_back({origin + u + v, normal, {1, 1}});
    m.vertices.push_back({origin + v, normal, {0, 1}});
    // Wind so the face's cross product points along its normal.
    bool outward = glm::dot(glm::cross(u, v), normal) > 0.f;
    if (outward)
        m.indices.insert(m.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                           uint16_t(base + 2), uint16_t(base + 3)});
    else
        m.indices.insert(m.indices.end(), {base, uint16_t(base + 2), uint16_t(base + 1), base,
                                           uint16_t(base + 3), uint16_t(base + 2)});
}

MeshData Box() {
    MeshData m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        // The axes are taken cyclically, so u cross v equals n; for the negative side AddQuad
        // reverses the winding. The +X face starts at (0.5, -0.5, -0.5). Faces share no vertices,
        // since each needs its own normal.
        Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        for (float side : {1.f, -1.f}) {
            Vec3 normal = n * side;
            Vec3 origin = normal * 0.5f - u * 0.5f - v * 0.5f;
            AddQuad(m, origin, u, v, normal);
        }
    }
    return m;
}

// A surface of revolution about +Y: rings from bottom to top, each a (radius, y) pair, with the
// normal's (radial, vertical) parts.
struct Ring {
    float radius, y, nr, ny, v;
};

// Rings must be given from bottom to top, or the triangles face inward. Each ring has segments + 1
// vertices: the last repeats the first position with texture coordinate 1 in place of 0, so the
// texture does not run backwards across the seam.
void AddRevolution(MeshData& m, const std::vector<Ring>& rings, int segments) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(segments);
            float a = t * 2.f * kPi;
            // Angle measured from +Z toward +X.
            Vec3 dir{std::sin(a), 0.f, std::cos(a)};
            m.vertices.push_back(
                {dir * r.radius + Vec3(0, r.y, 0), math::Normalize(dir * r.nr + Vec3(0, r.ny, 0)), {t, r.v}});
        }
    int stride = segments + 1;
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            // With 20 segments the stride is 21, so c is the vertex straight above a, one ring
            // further up.
            auto a = static_cast<uint16_t>(base + i * stride + s), b = static_cast<uint16_t>(a + 1);
            auto c = static_cast<uint16_t>(a + stride), d = static_cast<uint16_t>(c + 1);
            // Segment order runs from +Z toward +X, rings upward: (a, b, c) faces out.
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
}

// The rim gets vertices of its own, apart from the side wall's, so the edge between them keeps a
// hard change of normal.
void AddCap(MeshData& m, float y, float radius, bool up, int segments) {
    auto centre = static_cast<uint16_t>(m.vertices.size());
    Vec3 n{0, up ? 1.f : -1.f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * 2.f * kPi;
        Vec3 dir{std::sin(a), 0.f, std::cos(a)};
        m.vertices.push_back({dir * radius + Vec3(0, y, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f}});
    }
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<uint16_t>(centre + 1 + s), b = static_cast<uint16_t>(a + 1);
        // Going from +Z toward +X turns counterclockwise about +Y, so this order faces up and the
        // swapped one down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

// Steps are equal in latitude, not in height: 8 steps are 11.25° each. The result has steps + 1
// rings, and the texture coordinate runs evenly from vFrom to vTo.
std::vector<Ring> Hemisphere(float radius, float centreY, bool top, int steps, float vFrom, float vTo) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // Bottom half: from the pole (-90°) to the equator; top half: equator to pole.
        float lat = top ? t * kPi * 0.5f : (-1.f + t) * kPi * 0.5f;
        float c = std::cos(lat), s = std::sin(lat);
        rings.push_back({radius * c, centreY + radius * s, c, s, vFrom + (vTo - vFrom) * t});
    }
    return rings;
}

MeshData Sphere() {
    MeshData m;
    auto rings = Hemisphere(0.5f, 0.f, false, 8, 0.f, 0.5f);
    auto top = Hemisphere(0.5f, 0.f, true, 8, 0.5f, 1.f);
    // The top's first ring is skipped because the bottom half already ends on the same equator,
    // leaving 9 + 8 = 17 rings.
    rings.insert(rings.end(), top.begin() + 1, top.end());
    AddRevolution(m, rings, 24);
    return m;
}

MeshData Capsule() {
    MeshData m;
    auto rings = Hemisphere(0.5f, -0.5f, false, 6, 0.f, 0.25f);
    auto top = Hemisphere(0.5f, 0.5f, true, 6, 0.75f, 1.f);
    // Both equators stay here: they lie at y = -0.5 and 0.5, and the strip joining them is the
    // straight wall. The capsule is 2 high in all, and the wall takes the texture from 0.25 to
    // 0.75.
    rings.insert(rings.end(), top.begin(), top.end());
    AddRevolution(m, rings, 20);
    return m;
}

MeshData Cylinder() {
    MeshData m;
    AddRevolution(m, {{0.5f, -1.f, 1, 0, 0}, {0.5f, 1.f, 1, 0, 1}}, 20);
    AddCap(m, 1.f, 0.5f, true, 20);
    AddCap(m, -1.f, 0.5f, false, 20);
    return m;
}

MeshData Plane() {
    MeshData m;
    // Here u cross v points down while the normal points up, so AddQuad takes its reversed
    // winding.
    AddQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    return m;
}

MeshData Quad() {
    MeshData m;
    // Faces -Z, toward a viewer who looks along +Z.
    AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere();
        case PrimitiveMesh::Capsule:
            return Capsule();
        case PrimitiveMesh::Cylinder:
            return Cylinder();
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
        case PrimitiveMesh::Count:
            break;
    }
    // Count and values outside the enum also end here, so the caller gets a usable mesh in every
    // case.
    return Quad();
}

const char* ToString(PrimitiveMesh kind) {
    // Indexed by the enum's value, so the names must keep its order; a value past the table gives
    // "?".
    static const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    auto i = static_cast<size_t>(kind);
    return i < std::size(names) ? names[i] : "?";
}

}  // namespace engine
