#pragma once
// Checks a course before its scene is built. Each broken piece logs one error naming its roof and is
// left out, so that a typo in one course never keeps the scene from loading:
//  - a roof of zero or negative length (its gap joins the next roof's), a negative gap (taken as 0);
//  - a checkpoint without a platform under it;
//  - a zipline or a long slide of zero or negative length, a wall run after the last roof;
//  - any other feature placed outside its roof;
//  - no finish: a flag is put near the end of the last roof so the race can still end.
#include "content/Course.h"

namespace content {

Course CheckedCourse(const Course& course);

}  // namespace content
