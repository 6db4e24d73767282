#include "content/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "content/CourseBuilder.h"

namespace content {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kStreetY = -45.f;    // where every building stands
constexpr float kParapet = 0.35f;    // the roof slab shows above its facade
constexpr float kStreetWidth = 7.f;  // between the course's buildings and their neighbours
constexpr float kWindowSize = 3.2f;  // metres of facade per window of the texture
constexpr int kWindowsPerTile = 4;   // the "windows" texture is a 4×4 grid

// A small repeatable generator: the city must not draw from the engine's seeded random, whose
// sequence the race itself depends on.
class CityRandom {
public:
    explicit CityRandom(std::string_view seed) {
        for (char c : seed) state_ = (state_ ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(float p) { return Unit() < p; }

private:
    float Unit() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<float>((z ^ (z >> 31)) >> 40) / static_cast<float>(1ull << 24);
    }
    uint64_t state_ = 1469598103934665603ull;
};

struct Span {
    float zFrom, zTo, top, x, width;
};

class City {
public:
    City(engine::Engine& e, const Course& course, engine::Transform* parent)
        : course_(course), b_(e, parent), random_(course.name) {
        const CourseLook& look = course.look;
        facade_ = look.facadeTint;
        roofCap_ = look.night ? Color{0.22f, 0.22f, 0.26f, 1.f} : Color{0.5f, 0.5f, 0.52f, 1.f};
        skyline_ = Color::Lerp(look.facadeTint, look.skyHorizon, 0.45f);
    }

    void Build() {
        float z = 0.f, top = 0.f;
        for (const Roof& roof : course_.roofs) {
            z += roof.gapBefore;
            top += roof.rise;
            spans_.push_back({z, z + roof.length, top, roof.x, RoofWidth(course_, roof)});
            z += roof.length;
        }
        if (spans_.empty()) return;
        for (const Span& s : spans_) Facade(s.x, s.zFrom, s.zTo, s.top - kParapet, s.width);
        float from = spans_.front().zFrom - 60.f, to = spans_.back().zTo + 90.f;
        for (float side : {-1.f, 1.f}) {
            Block(side, from, to, 0);
            Block(side, from, to, 1);
        }
        Skyline(from, to);
        b_.Visual("Street", {0.f, kStreetY - 0.5f, (from + to) / 2.f}, {500.f, 1.f, to - from + 400.f},
                  Color{0.16f, 0.16f, 0.18f, 1.f});
    }

private:
    // Nearest roof top at or before z, for the height of the neighbours there.
    float TopNear(float z) const {
        float top = spans_.front().top;
        for (const Span& s : spans_)
            if (s.zFrom <= z) top = s.top;
        return top;
    }
    float XNear(float z) const {
        float x = spans_.front().x;
        for (const Span& s : spans_)
            if (s.zFrom <= z) x = s.x;
        return x;
    }

    // A box's faces lay the texture out by their axes: those facing ±X run u up the wall and v along
    // Z, those facing ±Z run u along X and v up. So a facade is two boxes, one a hair narrower and
    // longer than the other, each showing the faces whose windows its own texture scale sizes.
    void Facade(float x, float zFrom, float zTo, float top, float width) {
        float height = top - kStreetY, depth = zTo - zFrom;
        Vec3 centre{x, kStreetY + height / 2.f, (zFrom + zTo) / 2.f};
        Texture(b_.Visual("Facade", centre, {width + 0.06f, height, depth + 0.02f}, facade_), height, depth);
        Texture(b_.Visual("FacadeEnds", centre, {width + 0.02f, height, depth + 0.06f}, facade_), width,
                height);
    }

    // A row of buildings along one side of the course; row 0 faces the course across the street.
    void Block(float side, float from, float to, int row) {
        float z = from;
        while (z < to) {
            float depth = random_.Range(9.f, 22.f);
            float width = random_.Range(10.f, 18.f);
            float inner =
                course_.width / 2.f + kStreetWidth + (row == 0 ? 0.f : 26.f) + random_.Range(0.f, 3.f);
            float cx = XNear(z) + side * (inner + width / 2.f);
            // The near row stays mostly below the course so the race camera looks over it.
            float rise = row == 0 ? random_.Range(-16.f, 3.f) : random_.Range(-6.f, 22.f);
            float top = TopNear(z) + rise;
            Building(cx, z + depth / 2.f, width, depth, top);
            z += depth + random_.Range(1.f, 6.f);
        }
    }

    void Building(float x, float z, float width, float depth, float top) {
        Facade(x, z - depth / 2.f, z + depth / 2.f, top, width);
        b_.Visual("BuildingRoof", {x, top + 0.15f, z}, {width + 0.3f, 0.3f, depth + 0.3f}, roofCap_)
            .GetComponent<engine::MeshRenderer>()
            ->material()
            .texture = "concrete";
        float u = random_.Range(-0.3f, 0.3f), v = random_.Range(-0.3f, 0.3f);
        if (random_.Chance(0.35f)) WaterTower(x + u * width, top + 0.3f, z + v * depth);
        if (random_.Chance(0.4f)) Antenna(x - u * width, top + 0.3f, z - v * depth);
        if (random_.Chance(0.6f))
            b_.Visual("Vent", {x + v * width, top + 0.9f, z + u * depth}, {2.2f, 1.2f, 1.6f},
                      Color{0.55f, 0.56f, 0.58f, 1.f});
    }

    void WaterTower(float x, float base, float z) {
        constexpr float kLegs = 3.f, kTank = 3.6f, kRadius = 1.6f;
        Color wood{0.45f, 0.3f, 0.2f, 1.f}, steel{0.2f, 0.2f, 0.22f, 1.f};
        for (float dx : {-1.f, 1.f})
            for (float dz : {-1.f, 1.f})
                b_.Visual("TowerLeg", {x + dx * kRadius * 0.6f, base + kLegs / 2.f, z + dz * kRadius * 0.6f},
                          {0.2f, kLegs, 0.2f}, steel);
        b_.Visual("TowerTank", {x, base + kLegs + kTank / 2.f, z},
                  {2.f * kRadius, kTank / 2.f, 2.f * kRadius}, wood, engine::MeshKind::Cylinder);
        b_.Visual("TowerCap", {x, base + kLegs + kTank + 0.35f, z},
                  {2.f * kRadius + 0.2f, 0.35f, 2.f * kRadius + 0.2f}, steel, engine::MeshKind::Cylinder);
    }

    void Antenna(float x, float base, float z) {
        float height = random_.Range(4.f, 11.f);
        Color steel{0.3f, 0.3f, 0.33f, 1.f};
        b_.Visual("Antenna", {x, base + height / 2.f, z}, {0.18f, height, 0.18f}, steel);
        b_.Visual("AntennaBar", {x, base + height * 0.8f, z}, {1.6f, 0.1f, 0.1f}, steel);
        b_.Visual("AntennaLight", {x, base + height + 0.15f, z}, {0.35f, 0.35f, 0.35f},
                  Color{1.f, 0.15f, 0.1f, 1.f});
    }

    // Tall towers far out on both sides and beyond the finish, faded by the fog into the horizon.
    void Skyline(float from, float to) {
        float base = spans_.front().top;
        for (float side : {-1.f, 1.f})
            for (float z = from - 100.f; z < to + 100.f; z += random_.Range(18.f, 34.f)) {
                float width = random_.Range(14.f, 30.f), height = random_.Range(35.f, 110.f);
                float x = side * random_.Range(110.f, 190.f);
                Tower(x, z, width, height, base);
            }
        // One draw per statement: the order of a call's arguments is the compiler's choice (g++
        // and clang differ), and the skyline must be the same city in every build.
        for (float x = -200.f; x < 200.f; x += random_.Range(20.f, 36.f)) {
            float height = random_.Range(40.f, 120.f);
            float width = random_.Range(16.f, 30.f);
            float z = to + random_.Range(90.f, 160.f);
            Tower(x, z, width, height, base);
        }
    }

    void Tower(float x, float z, float width, float height, float base) {
        float top = base + height - 40.f;
        float h = top - kStreetY;
        Vec3 centre{x, kStreetY + h / 2.f, z};
        Texture(b_.Visual("SkylineTower", centre, {width, h, width - 0.04f}, skyline_), h, width);
        Texture(b_.Visual("SkylineTowerEnds", centre, {width - 0.04f, h, width}, skyline_), width, h);
        if (random_.Chance(0.3f)) Antenna(x, top, z);
    }

    // The "windows" texture over a face of u by v metres, whole tiles only.
    static void Texture(engine::GameObject& o, float u, float v) {
        auto* mesh = o.GetComponent<engine::MeshRenderer>();
        mesh->material().texture = "windows";
        float tile = kWindowSize * kWindowsPerTile;
        mesh->material().SetTextureScale(engine::Material::kBaseMap, {std::max(1.f, std::round(u / tile)),
                                                                      std::max(1.f, std::round(v / tile))});
    }

    const Course& course_;
    CourseBuilder b_;
    CityRandom random_;
    std::vector<Span> spans_;
    Color facade_, roofCap_, skyline_;
};

}  // namespace

void BuildCity(engine::Engine& engine, const Course& course) {
    engine::GameObject& root = engine.CreateObject("City");
    City(engine, course, &root.transform()).Build();
}

}  // namespace content
