#pragma once

namespace vuk {

// Whether a column's values come again often enough to be worth looking
// for among the last few: after 32 misses with fewer hits than a quarter
// of them it stops looking. Counts are halved before they grow large.
struct RepeatOdds {
    bool off = false;
    int hits = 0, misses = 0;

    void hit() { ++hits; }
    void miss() {
        if (++misses >= 32 && hits < misses / 4) off = true;
        if (misses >= (1 << 20)) hits /= 2, misses /= 2;
    }
};

}  // namespace vuk
