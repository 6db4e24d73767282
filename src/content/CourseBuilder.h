#pragma once
// Builds course geometry from box pieces: platforms, walls and blocks, each a static box collider
// on the "environment" layer with a box mesh of the same size. Positions are world units; a
// platform is given by its top surface, so pieces line up by their walking heights.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/present/Color.h"
#include "engine/present/Renderer.h"

namespace engine {
class AudioSource;
}

namespace content {

// Layers the courses use.
inline constexpr int kEnvironmentLayer = 8;  // what runners sense and stand on
inline constexpr int kPlayerLayer = 9;       // every runner
inline constexpr int kTriggerLayer = 10;     // course volumes
inline constexpr int kDebrisLayer = 11;      // loose pieces: meet the level only

// Names the course layers in the engine's physics world; safe to call more than once.
void NameCourseLayers();

class CourseBuilder {
public:
    // Pieces become children of `parent` (nullptr: scene roots).
    explicit CourseBuilder(engine::Engine& engine, engine::Transform* parent = nullptr);

    // A box by its centre and full size.
    engine::GameObject& Box(std::string name, engine::Vec3 center, engine::Vec3 size,
                            engine::Color color = engine::Color::Gray());
    // A slab whose top surface is at `topY`, spanning [zFrom, zTo] along the course and `width`
    // across it, centred on `x`.
    engine::GameObject& Platform(std::string name, float zFrom, float zTo, float topY, float width = 8.f,
                                 float x = 0.f, float thickness = 1.f);
    // A wall along the course, standing on `baseY` with its inner face at `innerX` (its body lies
    // away from x = 0), spanning [zFrom, zTo].
    engine::GameObject& SideWall(std::string name, float innerX, float zFrom, float zTo, float baseY,
                                 float height, float thickness = 0.5f);

    // A trigger volume on the trigger layer, by its centre and full size.
    engine::GameObject& Volume(std::string name, engine::Vec3 center, engine::Vec3 size);
    // A mesh without a collider (decoration).
    engine::GameObject& Visual(std::string name, engine::Vec3 center, engine::Vec3 size, engine::Color color,
                               engine::MeshKind mesh = engine::MeshKind::Box);

    // A coin to collect (CoinTrigger): an upright gold disc that is its own trigger volume, ringing
    // on `sound`.
    engine::GameObject& Coin(engine::Vec3 center, const engine::Handle<engine::AudioSource>& sound);

    engine::Engine& engine() { return engine_; }

private:
    engine::Engine& engine_;
    engine::Transform* parent_;
};

}  // namespace content
