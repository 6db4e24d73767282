#pragma once
// Vertex data of the primitive meshes, built on the CPU (no GL here, so tests and the headless
// run can use it). Unit sizes, centred on the origin, like the engine's primitive objects: box
// 1×1×1, sphere diameter 1, capsule height 2 and diameter 1, cylinder height 2 and diameter 1,
// plane 10×10 facing +Y. Triangles wind so that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveMesh : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData BuildPrimitiveMesh(PrimitiveMesh kind);
const char* ToString(PrimitiveMesh kind);

}  // namespace engine
