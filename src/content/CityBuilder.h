#pragma once
// The city around a rooftop course: the course's own roofs get facades down to the street, blocks
// of buildings stand beside the course with rooftop clutter (water towers, antennas, vents), and a
// skyline of tall towers rises in the distance. Everything is decoration without colliders, so the
// runners and their rays see only the course; every piece is a static box or cylinder in one of
// a few textures, so the renderer draws the whole city in a handful of static batches. The layout
// is drawn from the course's name, so a course always gets the same city.
#include "content/Course.h"
#include "engine/core/Engine.h"

namespace content {

void BuildCity(engine::Engine& engine, const Course& course);

}  // namespace content
