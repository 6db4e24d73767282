#include "sim/PacingLab.h"

#ifndef PARKOUR_BUILD_COMMIT
#define PARKOUR_BUILD_COMMIT "unknown"
#endif

namespace sim {

// Kept alone in its file: a new commit recompiles only this.
const char* BuildCommit() {
    return PARKOUR_BUILD_COMMIT;
}

}  // namespace sim
