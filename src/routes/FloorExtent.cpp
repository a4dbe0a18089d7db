/*
 * Counts standing neighbours left, then right, of a place until a gap or a full lap, to give its
 * floor's leftmost place and width.
 */
#include "routes/FloorExtent.h"

#include "world/Planet.h"
#include "world/TileGrid.h"

int FloorExtent::right() const { return TileGrid::wrap(left.column + width - 1); }

FloorExtent FloorExtent::of(Planet const& planet, Place place) {
    constexpr int kColumns = Planet::kColumns;
    int left = place.column;
    int width = 1;
    while (width < kColumns && Place::standing(planet, left - 1, place.row)) {
        --left;
        ++width;
    }
    while (width < kColumns && Place::standing(planet, left + width, place.row)) ++width;
    // Otherwise a floor all the way round would be named differently from each place.
    if (width == kColumns) left = 0;
    return FloorExtent{Place{TileGrid::wrap(left), place.row}, width};
}
