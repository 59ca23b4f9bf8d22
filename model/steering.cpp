// steering.cpp: one step of a Vibbet toward a cell, and the removal of a dead Vibbet.
#include <cstdlib> // std::abs

#include "model/model.h"
#include "model/search_index.h" // CellIsOpen

namespace {

// True when (x, y) is open ground that a Vibbet may step onto.
bool IsOpen(int x, int y) { return CellIsOpen(x, y); }

// Heading of a diagonal move by the signs of its x and y travel.
double DiagonalDir(int sx, int sy) {
    if (sx > 0) return sy < 0 ? 45.0 : 135.0;
    return sy > 0 ? 225.0 : 315.0;
}

} // namespace

// Moves v up to SpeedClass cells per axis toward (tx, ty); 1 if it moved, 0 if not.
// NOTE: when the diagonal and the x-only cells are both shut, v moves in y without testing the
// cell, so it can end up standing on a block until a later step takes it off.
int TakeAStep(int tx, int ty, Vibbet& v) {
    int s = v.SpeedClass;
    int dx = std::abs(v.GridX - tx) < s ? std::abs(v.GridX - tx) : s;
    int dy = std::abs(v.GridY - ty) < s ? std::abs(v.GridY - ty) : s;
    if (tx == v.GridX) {
        if (ty == v.GridY) return 0;
        int sy = ty > v.GridY ? 1 : -1;
        if (!IsOpen(v.GridX, v.GridY + sy * dy)) return 0;
        v.GridY += sy * dy;
        v.State[Dir] = sy > 0 ? 180.0 : 0.0;
        return 1;
    }
    int sx = tx > v.GridX ? 1 : -1;
    if (ty == v.GridY) {
        if (!IsOpen(v.GridX + sx * dx, v.GridY)) return 0;
        v.GridX += sx * dx;
        v.State[Dir] = sx > 0 ? 90.0 : 270.0;
        return 1;
    }
    int sy = ty > v.GridY ? 1 : -1;
    if (IsOpen(v.GridX + sx * dx, v.GridY + sy * dy)) {
        v.GridX += sx * dx;
        v.GridY += sy * dy;
        v.State[Dir] = DiagonalDir(sx, sy);
    } else if (IsOpen(v.GridX + sx * dx, v.GridY)) {
        v.GridX += sx * dx;
    } else {
        v.GridY += sy * dy;
    }
    return 1;
}

// Takes the dead Vibbet v (at index of gVizuraz, cause already set) out of the population,
// recording its departure. Later records move down by one.
void KillVibbet(Vibbet& v, int index) {
    CountAlleles(v, -1);
    RecordDeparture(v);
    gDeathRateCounter += 1;
    gNumberOfVizuraz -= 1;
    gVizuraz.erase(gVizuraz.begin() + index);
}
