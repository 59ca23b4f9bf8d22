// behaviour_test.cpp: the behaviour pass: turn order, removals, eggs, foraging, wandering,
// hatching, growth, fertility and the causes of death.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "model/model.h"
#include "run/run.h"
#include "tests/support/death_log.h"
#include "tests/support/model_fixture.h"

namespace {

// A fresh 1000 x 1000 field (open ground 100..900) at clock 1, default costs, no mate choice.
void SetUpField() {
    ResetModel(1000);
    gMasterClock = 1.0;
    gMateColor1 = gMateColor2 = gMateColor3 = 0;
    gAverageColor1 = gAverageColor2 = gAverageColor3 = 0.0;
    gFileOut[3] = 0;
}

// A grown individual (size 1, speed 1, sensing 10, never turning) with comfortable stores.
int AddLiving(bool female, int x, int y) {
    int i = AddAdult(female, x, y);
    double* s = gVizuraz[i].State.data();
    s[SHTunit] = 50.0;
    s[LNGunit] = 5.0;
    s[RepEvntsRem] = 3.0;
    s[FertFlag] = female ? 2.0 : 0.0; // waiting far into the future: never mated here
    s[FertTime] = 1000.0;
    return i;
}

// Makes the individual at i a first-stage egg that hatches at `hatch`.
void MakeEgg(int i, double hatch) {
    Vibbet& v = gVizuraz[i];
    v.SizeClass = 0;
    v.State[Size] = 0;
    v.State[Age] = 0;
    v.State[EggHatchTime] = hatch;
    if (v.State[Gender] == 2.0) v.State[FertFlag] = 1.0;
}

// Upkeep of one step for the individual at i before the step.
double Upkeep(int i) {
    const Vibbet& v = gVizuraz[i];
    return v.State[SensRange] * gEnergyCostSensing + v.SizeClass * gEnergyCostBasal;
}

// Code# of every living individual, in list order.
std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Vibbet& v : gVizuraz) codes.push_back(static_cast<int>(v.State[CodeNum]));
    return codes;
}

TEST(BehaviourPassTest, RemovalNeverSkipsTheNextIndividual) {
    struct Case {
        std::vector<bool> starving;
        std::vector<int> survivors;
    };
    const Case cases[] = {
        {{false, true, false}, {1, 3}},
        {{true, true, false}, {3}},
        {{false, true, true, false}, {1, 4}},
        {{true, true, true}, {}},
    };
    for (const Case& c : cases) {
        SetUpField();
        StartDeathLog();
        for (size_t n = 0; n < c.starving.size(); n++) {
            int i = AddLiving(false, 200 + 100 * static_cast<int>(n), 500);
            if (c.starving[n]) gVizuraz[i].State[SHTunit] = gVizuraz[i].State[LNGunit] = 0.0;
        }
        VibbetAction();
        std::map<int, std::string> dead = StopDeathLog();
        EXPECT_EQ(Codes(), c.survivors);
        EXPECT_EQ(gNumberOfVizuraz, static_cast<int>(c.survivors.size()));
        EXPECT_EQ(dead.size() + c.survivors.size(), c.starving.size());
        for (const auto& d : dead) EXPECT_EQ(d.second, "Starved_To_Death") << d.first;
        for (const Vibbet& v : gVizuraz) EXPECT_DOUBLE_EQ(v.State[Age], 10.01); // one turn each
    }
}

// Gives both parents high red alleles (no mutation) so that their eggs are visibly red.
void MakeRedParents(int a, int b) {
    gMutationFactor = 0;
    for (int idx : {a, b}) {
        Vibbet& v = gVizuraz[idx];
        CountAlleles(v, -1);
        for (int g = 0; g < gNumberOfGenes; g++)
            if (v.GeneTraitCode[g] == Color1)
                v.Alleles1[g] = v.Alleles2[g] = gTraitHighValue[TraitRowOfCode(Color1)];
        CountAlleles(v, +1);
    }
}

TEST(BehaviourPassTest, EggsLaidInThePassTakeTheirTurnAndTheMatedAreNotTestedForDeath) {
    // matings left before the mating: 1 is the last allowed one; 0 means he was already
    // spent and goes below zero, and must die of it all the same.
    for (double matingsLeft : {1.0, 0.0}) {
        SetUpField();
        gMateColor1 = 1;
        int male = AddLiving(false, 500, 500);
        int female = AddLiving(true, 505, 500);
        MakeRedParents(male, female);
        gVizuraz[male].State[RepEvntsRem] = matingsLeft;
        gVizuraz[male].State[Color1] = 0.2;
        double* f = gVizuraz[female].State.data();
        f[Color1] = 0.4;
        f[FertFlag] = 3.0;
        f[RepEvntsRem] = 1.0; // her last mating: she dies of it in her own turn
        f[STRunit] = gGrowthParameter[1] + 2 * f[EggInvestSTR];
        f[SHTunit] = 1.0 + 2 * f[EggInvestSHT];
        f[LNGunit] = 1.0 + 2 * f[EggInvestLNG];
        StartDeathLog();

        VibbetAction();
        std::map<int, std::string> dead = StopDeathLog();
        ASSERT_EQ(Codes(), (std::vector<int>{1, 3, 4})); // father and two eggs
        EXPECT_EQ(dead[2], "Mated_Max_Times");
        EXPECT_EQ(gVizuraz[0].State[RepEvntsRem], matingsLeft - 1);
        // The colour sum holds everyone visited, the dead mother and the new eggs included.
        double eggRed = gVizuraz[1].State[Color1] + gVizuraz[2].State[Color1];
        EXPECT_GT(eggRed, 0.0);
        EXPECT_DOUBLE_EQ(gAverageColor1, (0.2 + 0.4 + eggRed) / 3);

        // Next step nobody is ready: the spent father is tested and dies of his matings.
        StartDeathLog();
        VibbetAction();
        dead = StopDeathLog();
        EXPECT_EQ(dead[1], "Mated_Max_Times") << matingsLeft;
        EXPECT_EQ(Codes(), (std::vector<int>{3, 4}));
    }
}

TEST(BehaviourPassTest, AStarvingForagerIsSparedOnlyWhileItSteersTowardFood) {
    SetUpField();
    int i = AddLiving(true, 500, 500);
    gVizuraz[i].State[SHTunit] = gVizuraz[i].State[LNGunit] = 0.0;
    gVizuraz[i].State[SensRange] = 100.0;
    NewResource(2, 1, 530, 500);
    VibbetAction();
    ASSERT_EQ(gVizuraz.size(), 1u);
    EXPECT_EQ(gVizuraz[0].GridX, 501);
    EXPECT_EQ(gVizuraz[0].State[Dir], 90.0);
    EXPECT_NEAR(gVizuraz[0].State[SHTunit], -(0.0025 + 0.001) - 0.04, 1e-12); // upkeep, one step

    gResources.clear(); // nothing left to steer toward: it wanders and is tested
    VibbetAction();
    EXPECT_TRUE(gVizuraz.empty());
}

TEST(ForageTest, EatsEveryWantedResourceWithinReachInOneStep) {
    SetUpField();
    int i = AddLiving(true, 500, 500);
    gVizuraz[i].State[SensRange] = 20;
    NewResource(1, 2, 505, 500); // LNG, 5 away
    NewResource(3, 1, 500, 510); // STR, 10 away
    NewResource(2, 3, 500, 511); // SHT, 11 away: in sight but out of reach
    NewResource(2, 3, 521, 500); // SHT, 21 away: out of sight
    double str = gVizuraz[i].State[STRunit], lng = gVizuraz[i].State[LNGunit];
    VibbetAction();
    EXPECT_EQ(gResources[0].Eaten, 1);
    EXPECT_EQ(gResources[1].Eaten, 1);
    EXPECT_EQ(gResources[2].Eaten, 0);
    EXPECT_EQ(gResources[3].Eaten, 0);
    EXPECT_DOUBLE_EQ(gVizuraz[0].State[LNGunit], lng + 2);
    EXPECT_DOUBLE_EQ(gVizuraz[0].State[STRunit], str + 5);
    // The one at 11 was scored and steered toward.
    EXPECT_EQ(gVizuraz[0].GridX, 500);
    EXPECT_EQ(gVizuraz[0].GridY, 501);
    EXPECT_EQ(gVizuraz[0].State[Dir], 180.0);
}

TEST(ForageTest, SensesUpToItsRangeAndSteersTowardTheBestScore) {
    struct Food {
        int resClass, size, x, y;
    };
    struct Case {
        const char* what;
        double range;
        double likesLargeSht; // attraction slot of large SHT
        std::vector<Food> food;
        int toX, toY; // cell after the step (Dir 0 and no food seen: one step toward smaller y)
    };
    const Case cases[] = {
        {"exactly at the range", 20, 0, {{2, 1, 512, 516}}, 501, 501},
        {"just beyond the range", 20, 0, {{2, 1, 512, 517}}, 500, 499},
        // 3 + 10 x (1 - 11/100) = 11.9 against 9 + attraction + 0
        {"near small beats far large", 100, 2.8, {{2, 1, 489, 500}, {2, 3, 500, 600}}, 499, 500},
        {"liked large beats near small", 100, 3.0, {{2, 1, 489, 500}, {2, 3, 500, 600}}, 500, 501},
        {"a tie keeps the earlier", 100, 0, {{2, 2, 480, 500}, {2, 2, 520, 500}}, 499, 500},
        // The search finds food by place; a tie still goes to the earlier in the list.
        {"a tie keeps the earlier, east of the later", 100, 0, {{2, 2, 520, 500}, {2, 2, 480, 500}}, 501, 500},
        {"a tie keeps the earlier, south of the later", 100, 0, {{2, 2, 500, 560}, {2, 2, 500, 440}}, 500, 501},
        {"only eaten food in sight", 100, 0, {{2, 1, 503, 500}}, 500, 499},
    };
    for (const Case& c : cases) {
        SetUpField();
        int i = AddLiving(true, 500, 500);
        gVizuraz[i].State[SensRange] = c.range;
        gVizuraz[i].State[ResAttSHTLg] = c.likesLargeSht;
        gVizuraz[i].State[Dir] = 0.0;
        for (const Food& f : c.food) NewResource(f.resClass, f.size, f.x, f.y);
        VibbetAction();
        EXPECT_EQ(gVizuraz[0].GridX, c.toX) << c.what;
        EXPECT_EQ(gVizuraz[0].GridY, c.toY) << c.what;
    }
}

TEST(ForageTest, StoreCeilingsDecideWhatIsWanted) {
    // Size 2, SHT investment 10, STR investment 6: ceilings SHT 204, STR 147, LNG 121.
    struct Case {
        int resClass;
        double sht, str, lng;
        bool eaten;
    };
    const Case cases[] = {
        {2, 289, 0, 200, true},  {2, 290, 0, 200, false}, {2, 290, 0, 120, true},
        {2, 290, 0, 121, false}, {3, 50, 132, 5, true},   {3, 50, 133, 5, false},
        {1, 50, 0, 118, true},   {1, 50, 0, 119, false},
    };
    for (const Case& c : cases) {
        SetUpField();
        int i = AddLiving(true, 500, 500);
        Vibbet& v = gVizuraz[i];
        v.SizeClass = 2;
        v.State[AdultSize] = 2;
        v.State[EggInvestSHT] = 10;
        v.State[EggInvestSTR] = 6;
        gEnergyCostBasal = gEnergyCostSensing = 0.0; // the stores are judged as given
        v.State[SHTunit] = c.sht;
        v.State[STRunit] = c.str;
        v.State[LNGunit] = c.lng;
        NewResource(c.resClass, 3, 505, 500);
        VibbetAction();
        EXPECT_EQ(gResources[0].Eaten != 0, c.eaten)
            << c.resClass << " " << c.sht << " " << c.str << " " << c.lng;
    }
}

TEST(ForageTest, AnAdultMaleWithReservesIgnoresFood) {
    struct Case {
        double sht, lng;
        bool eats;
    };
    // Size 1: reserves are SHT above 1.5 and LNG above 2.
    const Case cases[] = {{50, 3, false}, {50, 2, true}, {1.5, 3, true}, {1.502, 3, false}};
    for (const Case& c : cases) {
        SetUpField();
        int i = AddLiving(false, 500, 500);
        gVizuraz[i].State[SHTunit] = c.sht;
        gVizuraz[i].State[LNGunit] = c.lng;
        NewResource(2, 1, 503, 500);
        VibbetAction();
        EXPECT_EQ(gResources[0].Eaten != 0, c.eats) << c.sht << " " << c.lng;
    }
}

TEST(WanderTest, StepsAheadOrBouncesOffShutCells) {
    struct Case {
        const char* what;
        int x, y, dir, speed, size;
        std::vector<std::pair<int, int>> blocks; // obstacle squares' low corners
        int toX, toY, dirAfter;
    };
    const Case cases[] = {
        {"open ahead", 500, 500, 90, 2, 2, {}, 502, 500, 90},
        {"block two ahead bounces 8 x size back", 500, 500, 90, 2, 2, {{502, 450}}, 484, 500, 270},
        {"diagonal step", 500, 500, 45, 3, 1, {}, 503, 497, 45},
        {"diagonal bounce", 500, 500, 45, 3, 1, {{503, 397}}, 495, 505, 225},
        {"bounce toward smaller y", 500, 500, 180, 1, 3, {{450, 501}}, 500, 476, 0},
        {"boxed in stays", 500, 500, 270, 1, 1, {{499, 400}}, 500, 500, 270},
        {"off the field is shut", 150, 100, 0, 5, 1, {}, 150, 108, 180},
    };
    for (const Case& c : cases) {
        SetUpField();
        int x = c.x, y = c.y;
        int i = AddLiving(true, x, y);
        Vibbet& v = gVizuraz[i];
        v.State[Dir] = c.dir;
        v.SpeedClass = c.speed;
        v.SizeClass = c.size;
        v.State[AdultSize] = c.size;
        v.State[EggInvestSHT] = 30; // ceilings high enough that no energy is banked
        for (const auto& b : c.blocks) NewBlock(kCellBlock, b.first, b.second);
        double before = v.State[SHTunit] - Upkeep(i);
        SeedRandomGenerator(9);
        Rand();
        int nextDraw = Rand();
        SeedRandomGenerator(9);
        VibbetAction();
        EXPECT_EQ(Rand(), nextDraw) << c.what << ": a step makes one draw";
        const Vibbet& w = gVizuraz[0];
        EXPECT_EQ(w.GridX, c.toX) << c.what;
        EXPECT_EQ(w.GridY, c.toY) << c.what;
        EXPECT_EQ(w.State[Dir], c.dirAfter) << c.what;
        bool moved = w.GridX != x || w.GridY != y;
        EXPECT_DOUBLE_EQ(w.State[SHTunit], before - (moved ? c.speed * gEnergyCostMovement : 0.0))
            << c.what;
    }
}

// A seed whose first draw makes a turn for a turning tendency of 10, with a second draw of the
// wanted parity; the draws are replayed with Rand() exactly as the pass makes them.
unsigned SeedForTurn(bool even) {
    for (unsigned seed = 1;; seed++) {
        SeedRandomGenerator(seed);
        int r = Rand() % 100 + 1;
        int side = Rand() % 100 + 1;
        if (r < 10 && (side % 2 == 0) == even) return seed;
    }
}

TEST(WanderTest, ATurnKeepsTheCellAndCostsOnlyUpkeep) {
    struct Case {
        bool even;
        double dir, dirAfter;
    };
    const Case cases[] = {{true, 315, 0}, {false, 0, 315}, {true, 90, 135}, {false, 90, 45}};
    for (const Case& c : cases) {
        SetUpField();
        int i = AddLiving(true, 500, 500);
        gVizuraz[i].State[BehavTurn] = 10;
        gVizuraz[i].State[Dir] = c.dir;
        double sht = gVizuraz[i].State[SHTunit] - Upkeep(i);
        unsigned seed = SeedForTurn(c.even);
        SeedRandomGenerator(seed);
        Rand();
        Rand();
        int nextDraw = Rand();
        SeedRandomGenerator(seed);
        VibbetAction();
        EXPECT_EQ(Rand(), nextDraw) << "a turn makes exactly two draws";
        EXPECT_EQ(gVizuraz[0].State[Dir], c.dirAfter);
        EXPECT_EQ(gVizuraz[0].GridX, 500);
        EXPECT_EQ(gVizuraz[0].GridY, 500);
        EXPECT_DOUBLE_EQ(gVizuraz[0].State[SHTunit], sht);
    }
}

TEST(LifeCycleTest, EggsWaitThenHatchAndFaceTheDeathTestsAtOnce) {
    struct Case {
        const char* what;
        double hatch, sht, lng;
        bool alive;
        int size;
    };
    const Case cases[] = {
        {"not due: untouched, even with empty stores", 1.01, 0, 0, true, 0},
        {"due this step", 1.0, 20, 1, true, 1},
        {"due but empty: hatches and starves", 0.5, 0, 0, false, 1},
        {"due, empty energy but a store to draw on", 0.5, 0, 0.5, true, 1},
    };
    for (const Case& c : cases) {
        SetUpField();
        StartDeathLog();
        int i = AddLiving(true, 500, 500);
        MakeEgg(i, c.hatch);
        gVizuraz[i].State[SHTunit] = c.sht;
        gVizuraz[i].State[LNGunit] = c.lng;
        Vibbet before = gVizuraz[i];
        VibbetAction();
        std::map<int, std::string> dead = StopDeathLog();
        ASSERT_EQ(gVizuraz.size(), c.alive ? 1u : 0u) << c.what;
        if (!c.alive) {
            EXPECT_EQ(dead[1], "Starved_To_Death");
            continue;
        }
        const Vibbet& v = gVizuraz[0];
        EXPECT_EQ(v.SizeClass, c.size) << c.what;
        EXPECT_EQ(v.State[Size], c.size) << c.what;
        if (c.size == 0) {
            EXPECT_EQ(v.State, before.State) << c.what;
            EXPECT_EQ(v.GridX, 500);
            EXPECT_EQ(v.GridY, 500);
        } else {
            EXPECT_EQ(v.State[Age], 0.01) << c.what; // no ageing or upkeep in the hatching step
        }
    }
}

TEST(LifeCycleTest, GrowsAtMostOneStagePerStep) {
    struct Case {
        double str, sht, lng;
        int adult, sizeAfter;
        double lngAfter;
        double investSht = 30; // ceiling 302: no energy is banked
    };
    // From size 1: the next stage needs STR 8 and SHT above 2.
    const Case cases[] = {
        {8, 100, 2, 5, 2, 1},   {7.99, 100, 2, 5, 1, 2}, {1000, 100, 2, 5, 2, 1},
        {8, 2.005, 0, 5, 1, 0}, {8, 2.1, 0, 5, 2, 0},    {1000, 100, 2, 1, 1, 2},
        {8, 100, 2, 5, 1, 2.9, 6}, // energy above the ceiling of 62 is banked before growth
    };
    for (const Case& c : cases) {
        SetUpField();
        int i = AddLiving(true, 500, 500);
        Vibbet& v = gVizuraz[i];
        v.State[AdultSize] = c.adult;
        v.State[FertFlag] = 1.0;
        v.State[EggInvestSHT] = c.investSht;
        v.State[STRunit] = c.str;
        v.State[SHTunit] = c.sht;
        v.State[LNGunit] = c.lng;
        VibbetAction();
        ASSERT_EQ(gVizuraz.size(), 1u);
        EXPECT_EQ(gVizuraz[0].SizeClass, c.sizeAfter) << c.str << " " << c.sht;
        EXPECT_EQ(gVizuraz[0].State[Size], c.sizeAfter) << c.str << " " << c.sht;
        EXPECT_DOUBLE_EQ(gVizuraz[0].State[LNGunit], c.lngAfter) << c.str << " " << c.sht;
        EXPECT_DOUBLE_EQ(gVizuraz[0].State[STRunit], c.str); // growth spends no structure
    }
}

TEST(LifeCycleTest, AGrownFemaleWaitsHerTimeThenBecomesReady) {
    SetUpField();
    gMasterClock = 3.0;
    int i = AddLiving(true, 500, 500);
    Vibbet& v = gVizuraz[i];
    v.State[AdultSize] = 2; // grows to adult size in this very step
    v.State[STRunit] = 8;
    v.State[EggInvestSHT] = 30;
    v.State[FertFlag] = 1.0;
    v.State[FertTime] = 0.0;
    VibbetAction();
    EXPECT_EQ(gVizuraz[0].SizeClass, 2);
    EXPECT_EQ(gVizuraz[0].State[FertFlag], 2.0);
    EXPECT_EQ(gVizuraz[0].State[FertTime], 8.0);

    gMasterClock = 7.99;
    VibbetAction();
    EXPECT_EQ(gVizuraz[0].State[FertFlag], 2.0);
    gMasterClock = 8.0;
    VibbetAction();
    EXPECT_EQ(gVizuraz[0].State[FertFlag], 3.0);
}

TEST(LifeCycleTest, CausesOfDeathInTheirOrder) {
    struct Case {
        double sht, lng, matings, age;
        const char* cause; // nullptr: lives on
    };
    const Case cases[] = {
        {0, 0, 0, 200, "Starved_To_Death"},
        {-1, 0, 3, 10, "Starved_To_Death"},
        {0, 0.5, 3, 10, nullptr}, // draws on its long-term store
        {50, 1, 0, 200, "Mated_Max_Times"},
        {50, 1, -1, 10, "Mated_Max_Times"},
        {50, 1, 3, 50, "Old_Age"}, // reaches the life span exactly in this step
        {50, 1, 3, 49.98, nullptr},
    };
    for (const Case& c : cases) {
        SetUpField();
        gLifeSpan = 50.0 + 0.01;
        int i = AddLiving(true, 500, 500);
        double* s = gVizuraz[i].State.data();
        s[SHTunit] = c.sht;
        s[LNGunit] = c.lng;
        s[RepEvntsRem] = c.matings;
        s[Age] = c.age;
        StartDeathLog();
        VibbetAction();
        std::map<int, std::string> dead = StopDeathLog();
        if (c.cause == nullptr) {
            EXPECT_EQ(gVizuraz.size(), 1u) << c.sht << " " << c.age;
            EXPECT_TRUE(dead.empty());
        } else {
            EXPECT_TRUE(gVizuraz.empty()) << c.cause;
            EXPECT_EQ(dead[1], c.cause);
            EXPECT_TRUE(AlleleCountsMatchPopulation());
        }
    }
}

// Steps a default replicate from seed for the given number of steps, checking after every
// clock unit that the population stays consistent; returns the survivors.
std::vector<Vibbet> RunReplicate(unsigned seed, int steps) {
    ResetModel(1000);
    for (int& on : gFileOut) on = 0;
    gMateColor1 = gMateColor3 = 1;
    gAverageColor1 = gAverageColor3 = 0.0; // kept across replicates: start both runs alike
    SeedRandomGenerator(seed);
    StartReplicate();
    for (int step = 1; step <= steps; step++) {
        StepSimulation();
        if (step % 100 != 0) continue;
        EXPECT_EQ(gNumberOfVizuraz, static_cast<int>(gVizuraz.size())) << step;
        EXPECT_TRUE(AlleleCountsMatchPopulation()) << step;
        EXPECT_TRUE(std::isfinite(gAverageColor1) && std::isfinite(gAverageColor3)) << step;
        double lastCode = 0;
        for (const Vibbet& v : gVizuraz) {
            EXPECT_GT(v.State[CodeNum], lastCode) << "creation order kept";
            lastCode = v.State[CodeNum];
            EXPECT_EQ(v.State[Size], v.SizeClass) << "Code# " << lastCode;
            EXPECT_LE(v.SizeClass, v.State[AdultSize]);
            EXPECT_EQ(v.State[CauseDth], 0.0);
            EXPECT_EQ(v.State[Age] == 0.0, v.SizeClass == 0) << "only eggs are of size 0";
        }
    }
    return gVizuraz;
}

TEST(BehaviourPassTest, AReplicateStaysConsistentAndOneSeedRepeatsIt) {
    std::vector<Vibbet> first = RunReplicate(11, 600);
    ASSERT_FALSE(first.empty());
    EXPECT_GT(gRepRateCounter + gDeathRateCounter, 0.0); // births or deaths happened
    std::vector<Vibbet> again = RunReplicate(11, 600);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); k++) {
        EXPECT_EQ(again[k].State, first[k].State) << k;
        EXPECT_EQ(again[k].GridX, first[k].GridX) << k;
        EXPECT_EQ(again[k].GridY, first[k].GridY) << k;
    }
}

} // namespace
