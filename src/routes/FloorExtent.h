#pragma once

#include "routes/Place.h"

class Planet;

// A floor: standing places side by side on one row, joined by walks, the
// columns wrapping at the seam. It is named by its leftmost place; a floor
// that runs all the way round, which has none, by its place in column 0.
struct FloorExtent {
    Place left;
    int width = 1;  // places, 1 to Planet::kColumns

    // The column of its rightmost place, wrapped.
    int right() const;

    // The floor that holds standing place `place`.
    static FloorExtent of(Planet const& planet, Place place);
};
