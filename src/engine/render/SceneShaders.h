/*
 * Shader text for four passes: lit instanced meshes, the sky, billboards and ribbons. Each vertex
 * string pairs with the fragment string that reads its outputs under the same names, so an output
 * is renamed in both or the program no longer links. Attribute locations are written into the
 * text, and the vertex array setup has to use the same numbers. The sky takes no attributes:
 * vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the screen just
 * short of the far plane.
 */
#pragma once
// GLSL sources of the 3D passes (the subset GLSL 3.30 and GLSL ES 3.00 share; GlProgram adds
// the version line).

namespace engine::shaders {

// Instanced lit meshes: per-instance model matrix, colour and texture offset/tiling.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvOffsetScale;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vFaceUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv * iUvOffsetScale.zw + iUvOffsetScale.xy;
    vFaceUv = aUv;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// The light direction points away from the light, hence the minus, and must have unit length
// because only the normal is normalised here. Ambient blends by the normal's height: up takes the
// sky colour, down the ground colour, sideways half of each. Edge shading uses the untiled face
// coordinates, so it follows the face and not each texture repeat. Fog is squared to start gently:
// with a range of 50 to 150, distance 100 gives 0.5 and a blend of 0.25.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vFaceUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uEdgeShade;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 albedo = vColor * texture(uTexture, vUv);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = albedo.rgb * (ambient + uLightColor * diffuse);
    // A soft darkening along the faces' edges keeps stacked boxes apart.
    vec2 edge = min(vFaceUv, 1.0 - vFaceUv);
    float rim = smoothstep(0.0, 0.06, min(edge.x, edge.y));
    lit *= mix(1.0, 0.82 + 0.18 * rim, uEdgeShade);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog * fog), albedo.a);
}
)";

// The sky: a full-screen triangle shaded by the view ray's height.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The view ray runs between the pixel's unprojected near and far points, each divided by its own
// w. Above the horizon the power 0.6 leaves the horizon colour quickly: height 0.5 is already 66%
// top colour. Below it the colour darkens to 80%, reached at height -1/3.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 color = up > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.6)) : mix(uSkyHorizon, uSkyHorizon * 0.8, min(-up * 3.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

// Camera-facing particle quads and ground-hugging blob shadows share one instanced quad.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uAxisU;
uniform vec3 uAxisV;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vec3 world = iPositionSize.xyz + (uAxisU * aCorner.x + uAxisV * aCorner.y) * iPositionSize.w;
    vLocal = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Turns the quad into a soft disc of radius 1 in vLocal units. Softness 0.25 keeps full alpha out
// to 0.75 and fades to nothing at 1. It must be above 0, since smoothstep is undefined when its
// two edges meet.
inline constexpr const char* kBillboardFragment = R"(
in vec2 vLocal;
in vec4 vColor;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = 1.0 - smoothstep(1.0 - uSoftness, 1.0, r);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Trails: ribbons built on the CPU, unlit, with per-vertex colour.
inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Neither light nor fog is applied, so a distant ribbon keeps its colour where lit meshes fade.
inline constexpr const char* kRibbonFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::shaders
