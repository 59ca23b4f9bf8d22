// behaviour.cpp: the behaviour pass, one turn per Vibbet: ageing, mating, foraging or
// wandering, then stores, growth, fertility and death.
#include <algorithm> // std::is_sorted, std::sort
#include <cmath>     // std::sqrt
#include <vector>

#include "model/model.h"
#include "model/search_index.h"

namespace {

constexpr double kReach = 11.0; // food nearer than this is eaten where it lies

// Energy the Vibbet v may hold before it banks 100 SHT as long-term store.
double ShtCeiling(const Vibbet& v) {
    int k = v.SizeClass;
    return 10.0 * k * v.State[EggInvestSHT] + gEnergyParameter[k + 1];
}

// Structure v still wants to take in.
double StrCeiling(const Vibbet& v) {
    int k = v.SizeClass;
    return 10.0 * k * v.State[EggInvestSTR] + gGrowthParameter[k + 1];
}

// Long-term store v still wants to take in.
double LngCeiling(const Vibbet& v) { return 60.0 * v.SizeClass + 1.0; }

// True when v is grown to its adult size.
bool IsAdult(const Vibbet& v) { return v.SizeClass == v.State[AdultSize]; }

// True when (x, y) is open ground; cells outside the grid count as shut.
bool IsOpenCell(int x, int y) {
    if (x < 0 || x >= kWorldStride || y < 0 || y >= kWorldCells / kWorldStride) return false;
    return CellIsOpen(x, y);
}

// True when some mate choice is on; set once per pass, as mate choice is most often off and the
// turn is then spared the three switch tests.
bool gAnyColourChoice = false;

// Adds v's colours to the sums of the colours that mate choice uses.
void AddToColourSums(const Vibbet& v) {
    if (!gAnyColourChoice) return;
    if (gMateColor1 != 0) gCountColor1 += v.State[Color1];
    if (gMateColor2 != 0) gCountColor2 += v.State[Color2];
    if (gMateColor3 != 0) gCountColor3 += v.State[Color3];
}

// Sets the colour averages of the switched-on colours from this pass's sums.
// NOTE: an empty population gives 0, not a not-a-number that would shut out every female of
// the next replicate (the averages are kept across replicates).
void SetColourAverages() {
    int n = gNumberOfVizuraz;
    if (gMateColor1 != 0) gAverageColor1 = n > 0 ? gCountColor1 / n : 0.0;
    if (gMateColor2 != 0) gAverageColor2 = n > 0 ? gCountColor2 / n : 0.0;
    if (gMateColor3 != 0) gAverageColor3 = n > 0 ? gCountColor3 / n : 0.0;
}

// One step older, and the cost of living and sensing paid from energy.
void AgeAndPayUpkeep(Vibbet& v) {
    v.State[Age] += 0.01;
    v.State[SHTunit] -= v.State[SensRange] * gEnergyCostSensing + v.SizeClass * gEnergyCostBasal;
}

// True when an adult male v has energy and long-term store to spare: he roams instead of eating.
bool HasReservesToRoam(const Vibbet& v) {
    int k = v.SizeClass;
    return v.State[SHTunit] > 1.5 * gEnergyParameter[k] && v.State[LNGunit] > 2.0 * k;
}

// The store levels up to which v wants food of each class. They depend only on v's stage and egg
// investments, which eating does not change, so a turn works them out once.
struct StoreCeilings {
    double lng; // long-term store
    double sht; // energy, with one bank of 100 above its ceiling
    double str; // structure
};
StoreCeilings CeilingsOf(const Vibbet& v) { return {LngCeiling(v), ShtCeiling(v) + 100.0, StrCeiling(v)}; }

// True when v, with the ceilings c, still has room in its stores for the resource r.
// NOTE: the class of the next resource is anyone's guess, so the three cheap tests are all worked
// out and the one that applies is picked without a branch.
bool WantsResource(const Vibbet& v, const StoreCeilings& c, const Resource& r) {
    double size = r.Size;
    bool lng = v.State[LNGunit] + size <= c.lng;
    bool sht = (v.State[SHTunit] + 5.0 * size <= c.sht) | (v.State[LNGunit] + 1.0 <= c.lng);
    bool str = v.State[STRunit] + 5.0 * size <= c.str;
    return ((r.Class == 1) & lng) | ((r.Class == 2) & sht) | ((r.Class == 3) & str);
}

// v eats the resource r: it is marked eaten and its content goes into the matching store.
void EatResource(Vibbet& v, Resource& r) {
    r.Eaten = 1;
    NoteResourceEaten(r);
    switch (r.Class) {
    case 1: v.State[LNGunit] += r.Size; break;
    case 2: v.State[SHTunit] += 5.0 * r.Size; break;
    case 3: v.State[STRunit] += 5.0 * r.Size; break;
    default: break;
    }
}

// How strongly v is drawn to the resource r at distance d: bigger, better liked and nearer wins.
double ResourceScore(const Vibbet& v, const Resource& r, double d) {
    double attraction = v.State[AttractionSlot(r.Class, r.Size)];
    return 3.0 * r.Size + attraction + 10.0 * (1.0 - d / v.State[SensRange]);
}

// Where a forager is heading: the most attractive resource in sight, if any.
struct FoodTarget {
    double score = 0.0; // 0: none
    int index = -1;     // in gResources
};

// True when a is preferred to b: a higher score, or the same and earlier in the list.
bool Beats(const FoodTarget& a, const FoodTarget& b) {
    return (a.score > b.score) | ((a.score == b.score) & (a.index < b.index));
}

// Goes through the hits in list order: v eats every wanted resource within reach as it comes to
// it and picks the most attractive one in sight, the first of equals.
// NOTE: the line of sight is the dearest test and has no effect of its own, so it comes last: a
// resource that is not wanted, or that would not beat the best so far, is passed over whether it
// is in sight or not.
FoodTarget ForageInListOrder(Vibbet& v, ResourceHit* hits, int count) {
    auto byIndex = [](const ResourceHit& a, const ResourceHit& b) { return a.index < b.index; };
    if (!std::is_sorted(hits, hits + count, byIndex)) {
        if (count > 32) {
            std::sort(hits, hits + count, byIndex);
        } else {
            for (int i = 1; i < count; i++) {
                ResourceHit key = hits[i];
                int j = i;
                for (; j > 0 && hits[j - 1].index > key.index; j--) hits[j] = hits[j - 1];
                hits[j] = key;
            }
        }
    }
    StoreCeilings ceilings = CeilingsOf(v);
    FoodTarget best;
    for (int h = 0; h < count; h++) {
        Resource& r = gResources[hits[h].index];
        if (r.Eaten != 0) continue;
        int dx = r.X - v.GridX, dy = r.Y - v.GridY;
        double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        if (d > v.State[SensRange]) continue;
        if (!WantsResource(v, ceilings, r)) continue;
        if (d < kReach) {
            if (BlockingPath(r.X, r.Y, v.GridX, v.GridY) != 1) EatResource(v, r);
            continue;
        }
        double score = ResourceScore(v, r, d);
        if (!(score > best.score)) continue;
        if (BlockingPath(r.X, r.Y, v.GridX, v.GridY) == 1) continue;
        best = {score, hits[h].index};
    }
    return best;
}

// The same choice as ForageInListOrder when none of the hits lies within reach: nothing is eaten,
// v's stores stay as they are, and the order matters only for ties, which go to the earliest in
// list order. Spares sorting the hits, which come from the grid by place.
FoodTarget ForageAnyOrder(const Vibbet& v, const ResourceHit* hits, int count) {
    // Every hit is scored first, without a branch, as which hits qualify is anyone's guess (every
    // resource's class and size are 1..3, as the model makes them and snapshots are checked, so
    // even a hit that does not qualify scores from a real attraction slot); the line of sight, the
    // dearest test, is then tried from the best down, and the best is usually in sight.
    static std::vector<FoodTarget> candidates;
    if (candidates.size() < static_cast<size_t>(count) + 1) candidates.resize(count + 1);
    FoodTarget* cand = candidates.data();
    StoreCeilings ceilings = CeilingsOf(v);
    double range = v.State[SensRange];
    int n = 0, top = 0;
    for (int h = 0; h < count; h++) {
        const Resource& r = gResources[hits[h].index];
        double d = std::sqrt(static_cast<double>(hits[h].dist2));
        double score = ResourceScore(v, r, d);
        bool qualifies = (r.Eaten == 0) & !(d > range) & WantsResource(v, ceilings, r) & (score > 0.0);
        cand[n] = {score, hits[h].index};
        top = qualifies & (Beats(cand[n], cand[top]) | (n == 0)) ? n : top;
        n += qualifies;
    }
    while (n > 0) {
        const Resource& r = gResources[cand[top].index];
        if (BlockingPath(r.X, r.Y, v.GridX, v.GridY) != 1) return cand[top];
        cand[top] = cand[--n];
        top = 0;
        for (int c = 1; c < n; c++)
            if (Beats(cand[c], cand[top])) top = c;
    }
    return FoodTarget{};
}

// v eats every wanted resource within reach and steers toward the most attractive one in sight.
// True when it steered (its turn then ends), false when it should wander instead.
bool Forage(Vibbet& v) {
    // Resources out of range are skipped without effect, so only those the grid finds near v
    // need looking at.
    static std::vector<ResourceHit> everyResource;
    // Eating changes what v still wants of the food that comes after, so when something may be
    // within reach (or a distance is unknown) the list order counts.
    // NOTE: for a whole squared distance, d < 11 exactly when d * d < 121.
    constexpr int kReach2 = 121;
    bool mayEat = true;
    ResourceHit* hits;
    int count;
    if (SearchIndexReady()) {
        count = ResourcesNear(v.GridX, v.GridY, v.State[SensRange], kReach2, &mayEat, &hits);
    } else {
        everyResource.resize(gResources.size());
        for (size_t i = 0; i < everyResource.size(); i++) everyResource[i] = {static_cast<int>(i), -1};
        hits = everyResource.data();
        count = static_cast<int>(everyResource.size());
    }
    FoodTarget best = mayEat ? ForageInListOrder(v, hits, count) : ForageAnyOrder(v, hits, count);
    if (best.score <= 0.0) return false;
    const Resource& r = gResources[best.index];
    if (TakeAStep(r.X, r.Y, v) == 1) v.State[SHTunit] -= v.SpeedClass * gEnergyCostMovement;
    return true;
}

// Step direction (per unit of speed) and bounce offset (per growth stage) of each heading,
// indexed by heading / 45.
struct WanderMove {
    int heading;
    int stepX, stepY;
    int bounceX, bounceY;
    int bounceHeading;
};

const WanderMove kWanderMoves[8] = {
    {0, 0, -1, 0, 8, 180},    {45, 1, -1, -5, 5, 225},  {90, 1, 0, -8, 0, 270},
    {135, 1, 1, -5, -5, 315}, {180, 0, 1, 0, -8, 0},    {225, -1, 1, 5, -5, 45},
    {270, -1, 0, 8, 0, 90},   {315, -1, -1, 5, 5, 135},
};

// v either turns 45 degrees at random (as often as its turning tendency says) or steps ahead,
// bouncing back off a shut cell.
void Wander(Vibbet& v) {
    int r = Rand() % 100 + 1;
    if (r < v.State[BehavTurn]) {
        int side = Rand() % 100 + 1;
        v.State[Dir] += side % 2 == 0 ? 45.0 : -45.0;
        if (v.State[Dir] >= 360.0) v.State[Dir] -= 360.0;
        if (v.State[Dir] < 0.0) v.State[Dir] += 360.0;
        return;
    }
    int heading = static_cast<int>(v.State[Dir]);
    if (heading < 0 || heading >= 360 || heading % 45 != 0) return; // no such heading: stays
    const WanderMove& m = kWanderMoves[heading / 45];
    int s = v.SpeedClass, k = v.SizeClass;
    int sx = v.GridX + m.stepX * s, sy = v.GridY + m.stepY * s;
    int bx = v.GridX + m.bounceX * k, by = v.GridY + m.bounceY * k;
    if (IsOpenCell(sx, sy)) {
        v.GridX = sx;
        v.GridY = sy;
    } else if (IsOpenCell(bx, by)) {
        v.GridX = bx;
        v.GridY = by;
        v.State[Dir] = m.bounceHeading;
    } else {
        return; // boxed in: stays, and pays nothing for moving
    }
    v.State[SHTunit] -= v.SpeedClass * gEnergyCostMovement;
}

// An egg whose time has come hatches as a first-stage Vibbet.
void HatchIfDue(Vibbet& v) {
    if (v.State[Age] != 0.0 || v.State[EggHatchTime] > gMasterClock) return;
    v.SizeClass = 1;
    v.State[Size] = 1;
    v.State[Age] = 0.01;
}

// Low on energy: one unit of long-term store becomes 90 SHT.
void RefillEnergy(Vibbet& v) {
    if (v.State[SHTunit] < 10.0 && v.State[LNGunit] > 0.0) {
        v.State[LNGunit] -= 1.0;
        v.State[SHTunit] += 90.0;
    }
}

// Energy above the ceiling: 100 SHT are banked as 0.9 LNG.
void StoreEnergy(Vibbet& v) {
    if (v.State[SHTunit] > ShtCeiling(v)) {
        v.State[SHTunit] -= 100.0;
        v.State[LNGunit] += 0.9;
    }
}

// With structure for the next stage and energy above its threshold, v grows one stage.
// NOTE: structure is not spent by growth; the body's STR only has to reach the next stage's.
void Grow(Vibbet& v) {
    int k = v.SizeClass;
    if (k >= v.State[AdultSize]) return;
    if (v.State[STRunit] < gGrowthParameter[k + 1] || v.State[SHTunit] <= gEnergyParameter[k + 1])
        return;
    v.State[SHTunit] -= gEnergyParameter[k + 1];
    v.SizeClass = k + 1;
    v.State[Size] = v.SizeClass;
    if (v.State[LNGunit] > 0.0) {
        v.State[LNGunit] -= 1.0;
        v.State[SHTunit] += 90.0;
    }
}

// A grown female starts her first waiting time; a waiting female whose time is up is ready.
void RunFertilityCycle(Vibbet& v) {
    if (IsAdult(v) && v.State[Gender] == 2.0 && v.State[FertFlag] == 1.0) {
        v.State[FertTime] = gMasterClock + v.State[FertTimePer];
        v.State[FertFlag] = 2.0;
    }
    if (v.State[FertTime] <= gMasterClock && v.State[FertFlag] == 2.0) v.State[FertFlag] = 3.0;
}

// The cause v dies of now, or 0 when it lives on; starvation first, then matings, then age.
// NOTE: matings left is tested with <= 0: a male who mated with none left went below 0 and
// must still die of it.
int CauseOfDeathNow(const Vibbet& v) {
    if (v.State[SHTunit] <= 0.0 && v.State[LNGunit] <= 0.0) return kCauseStarved;
    if (v.State[RepEvntsRem] <= 0.0) return kCauseMatedMax;
    if (v.State[Age] >= gLifeSpan) return kCauseOldAge;
    return 0;
}

// Hatching, stores, growth, fertility and death of the Vibbet at index i.
// True when it died and was removed.
bool KeepUpAndMaybeDie(int i) {
    Vibbet& v = gVizuraz[i];
    HatchIfDue(v);
    if (v.State[Age] <= 0.0) return false;
    RefillEnergy(v);
    StoreEnergy(v);
    Grow(v);
    RunFertilityCycle(v);
    int cause = CauseOfDeathNow(v);
    if (cause == 0) return false;
    v.State[CauseDth] = cause;
    KillVibbet(v, i);
    return true;
}

// The turn of the Vibbet at index i. True when it died and was removed.
// NOTE: mating may append eggs and so move every record: v is fetched again after it.
bool TakeTurn(int i) {
    AddToColourSums(gVizuraz[i]);
    if (gVizuraz[i].State[Age] != 0.0) {
        AgeAndPayUpkeep(gVizuraz[i]);
        bool suitor = gVizuraz[i].State[Gender] == 1.0 && IsAdult(gVizuraz[i]);
        if (suitor && CheckForMate(gVizuraz[i], i) != 0)
            return false; // mated: not tested for death this step
        Vibbet& v = gVizuraz[i];
        // The mate search changes neither sex nor stage: a suitor is still an adult male.
        if (suitor && HasReservesToRoam(v))
            Wander(v);
        else if (Forage(v))
            return false; // steered toward food: not tested for death this step
        else
            Wander(v);
    }
    return KeepUpAndMaybeDie(i);
}

} // namespace

// One behaviour pass: every Vibbet, eggs and those hatched or laid during the pass included,
// takes its turn in list order; then the colour averages for mate choice are refreshed.
void VibbetAction() {
    gCountColor1 = gCountColor2 = gCountColor3 = 0.0;
    gAnyColourChoice = gMateColor1 != 0 || gMateColor2 != 0 || gMateColor3 != 0;
    BeginSearchIndex();
    // The size is read again before every turn: eggs laid in the pass are appended and act too.
    for (int i = 0; i < static_cast<int>(gVizuraz.size()); i++) {
        gTurnsTaken++;
        if (TakeTurn(i)) i--; // the next Vibbet has moved down into slot i
    }
    EndSearchIndex();
    SetColourAverages();
}
