// driver_test.cpp: the run driver: rows at every output time, resupply at whole clock units,
// events at their step, the end of a replicate for both callers, stopping a run, and runs one
// after another in one program.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "model/model.h"
#include "output/output.h"
#include "run/run.h"
#include "tests/support/run_fixture.h"

namespace {

// A small, quick run: few founders on the smallest field, files in a fresh folder.
std::string SmallRun(unsigned seed) {
    std::string dir = FreshRun();
    SeedRandomGenerator(seed);
    gSetVizuraz = 30;
    gFieldX = gFieldY = 1000;
    gBlocksSwitch = 0;
    return dir;
}

// Marks every stored N of every replicate as never written.
void MarkStoreUnwritten() {
    for (auto& rows : gItem)
        for (size_t i = kColumnN; i < rows.size(); i += kPopulationColumns) rows[i] = -1;
}

// Slots of replicate r whose row was written.
std::vector<int> WrittenSlots(int r) {
    std::vector<int> slots;
    for (int s = 0; s < static_cast<int>(gItem[r - 1].size() / kPopulationColumns); s++)
        if (StoredValue(r, s, kColumnN) != -1) slots.push_back(s);
    return slots;
}

// What the hooks saw at every step of a headless run.
struct Seen {
    std::vector<int> steps;       // gMasterClockInt after each clock advance
    std::vector<bool> clockExact; // the clock was the step count x 0.01
    std::vector<int> eaten;       // eaten resources, before the step's events and pass
    std::vector<int> created;     // gTotalNewVizuraz, likewise
    std::vector<int> alive;       // gNumberOfVizuraz, likewise
    int stopAtStep = -1;          // the stop test ends the run after this step
    int stopInReplicate = 1;      // of this replicate
};

void Progress(void* ctx) {
    Seen& s = *static_cast<Seen*>(ctx);
    s.steps.push_back(gMasterClockInt);
    s.clockExact.push_back(gMasterClock == gMasterClockInt * 0.01);
    int eaten = 0;
    for (const Resource& r : gResources) eaten += r.Eaten != 0;
    s.eaten.push_back(eaten);
    s.created.push_back(gTotalNewVizuraz);
    s.alive.push_back(gNumberOfVizuraz);
}

void StopTest(void* ctx) {
    Seen& s = *static_cast<Seen*>(ctx);
    if (gReplicateCounter == s.stopInReplicate && gMasterClockInt == s.stopAtStep) RequestStop();
}

// Runs the headless loop with recording hooks.
Seen RunHeadless(int stopAtStep = -1, int stopInReplicate = 1, bool markStore = true) {
    Seen seen;
    seen.stopAtStep = stopAtStep;
    seen.stopInReplicate = stopInReplicate;
    HeadlessHooks hooks{Progress, StopTest, &seen};
    SetFiles();
    if (markStore) MarkStoreUnwritten();
    NoGraphics(hooks);
    return seen;
}

TEST(Driver, ARowAtClockZeroAndAtEveryOutputTime) {
    std::string dir = SmallRun(11);
    gOutputStep = 1;
    gStopTime = 100;
    gFileOut[3] = 0;
    Seen seen = RunHeadless();
    ASSERT_EQ(seen.steps.size(), 10000u);
    for (size_t i = 0; i < seen.steps.size(); i++) {
        ASSERT_EQ(seen.steps[i], static_cast<int>(i) + 1);
        ASSERT_TRUE(seen.clockExact[i]);
    }
    std::vector<int> slots = WrittenSlots(1);
    ASSERT_EQ(slots.size(), 101u);
    EXPECT_EQ(slots.front(), 0);
    EXPECT_EQ(slots.back(), 100);
    EXPECT_EQ(gExitFlag, 2);
    EXPECT_EQ(gReplicateCounter, 1);
    EXPECT_TRUE(gVizuraz.empty());
    CloseFiles();
    EXPECT_EQ(Fields(Lines(ReadAll(dir + "Sim1 Population Data.txt"))[1]).size(), 101u); // "Time" + 1..100
}

TEST(Driver, ResupplyOnlyAtWholeClockUnits) {
    SmallRun(12);
    gStopTime = 10;
    gSupplyRate = 100;
    gFileOut[0] = gFileOut[1] = gFileOut[3] = 0;
    Seen seen = RunHeadless();
    int mostEaten = 0;
    for (size_t i = 1; i < seen.eaten.size(); i++) {
        mostEaten = std::max(mostEaten, seen.eaten[i]);
        // seen[i] shows the field after step i: resupplied when i is a whole clock unit.
        if (seen.steps[i - 1] % 100 == 0)
            EXPECT_EQ(seen.eaten[i], 0) << "after step " << seen.steps[i - 1];
        else
            EXPECT_GE(seen.eaten[i], seen.eaten[i - 1]) << "after step " << seen.steps[i - 1];
    }
    EXPECT_GT(mostEaten, 0) << "nothing was eaten, so nothing was tested";
}

TEST(Driver, MigrantsAndBottleneckAtTheirStep) {
    std::string dir = SmallRun(13);
    gStopTime = 10;
    gMigrationSwitch = 1;
    gMigrantTime = 3;
    gNumberOfMigrants = 25;
    gBottleneckSwitch = 1;
    gBottleneckTime = 5;
    gBottleneckPercent = 90;
    Seen seen = RunHeadless();
    CloseFiles();
    // Hook i is called after step i+1's clock advance and before its events.
    const int before300 = seen.created[299], after300 = seen.created[300];
    const int alive500 = seen.alive[499];
    std::set<int> migrants;
    int victims = 0;
    for (const auto& f : IndividualRows(dir + "Sim1 Individuals Rep 1.txt")) {
        ASSERT_EQ(f.size(), 41u);
        if (f[38] == "0" && std::stoi(f[37]) > gSetVizuraz) migrants.insert(std::stoi(f[37]));
        if (f[40] == "Bottleneck_Event") {
            victims++;
            EXPECT_EQ(f[1], "5");
        }
    }
    ASSERT_EQ(migrants.size(), 25u);
    EXPECT_EQ(*migrants.begin(), before300 + 1);
    EXPECT_EQ(*migrants.rbegin(), before300 + 25);
    EXPECT_GE(after300, before300 + 25);
    EXPECT_EQ(victims, static_cast<int>(alive500 * 0.9));
}

TEST(Driver, StopTimeBetweenOutputTimesStillEndsEveryReplicate) {
    std::string dir = SmallRun(14);
    gStopTime = 1;
    gOutputStep = 10;
    gReplicates = 2;
    Seen seen = RunHeadless();
    EXPECT_EQ(seen.steps.size(), 200u);
    EXPECT_EQ(gExitFlag, 2);
    EXPECT_EQ(gReplicateCounter, 2);
    // Only the founding rows: no output time was reached.
    EXPECT_EQ(WrittenSlots(1), std::vector<int>{0});
    EXPECT_EQ(WrittenSlots(2), std::vector<int>{0});
    CloseFiles();
    for (int r = 1; r <= 2; r++) {
        int survivors = 0;
        for (const auto& f : IndividualRows(dir + "Sim1 Individuals Rep " + std::to_string(r) + ".txt")) {
            EXPECT_EQ(f[0], std::to_string(r));
            if (f[40] == "End_of_Sim") {
                survivors++;
                EXPECT_EQ(f[1], "1");
            }
        }
        EXPECT_GT(survivors, 0) << "replicate " << r;
    }
}

TEST(Driver, ViewedRunWritesSurvivorsToTheirOwnReplicate) {
    std::string dir = SmallRun(15);
    gStopTime = 1;
    gOutputStep = 1;
    gReplicates = 2;
    SetFiles();
    size_t aliveAtEnd[3] = {};
    for (int r = 1; r <= 2; r++) {
        StartReplicate();
        while (gExitFlag == 0) {
            StepSimulation();
            aliveAtEnd[r] = gVizuraz.size();
            CheckOutputTime(false);
        }
        EXPECT_EQ(gExitFlag, r == 1 ? 1 : 2);
    }
    // The last replicate's survivors wait for the view's teardown.
    EXPECT_EQ(gVizuraz.size(), aliveAtEnd[2]);
    KillVibbetList();
    CloseFiles();
    for (int r = 1; r <= 2; r++) {
        size_t survivors = 0;
        for (const auto& f : IndividualRows(dir + "Sim1 Individuals Rep " + std::to_string(r) + ".txt")) {
            EXPECT_EQ(f[0], std::to_string(r));
            survivors += f[40] == "End_of_Sim";
        }
        EXPECT_EQ(survivors, aliveAtEnd[r]) << "replicate " << r;
    }
}

TEST(Driver, StopTestAbandonsTheReplicateAfterItsStepAndKeepsWhatWasRecorded) {
    std::string dir = SmallRun(16);
    gStopTime = 20;
    gReplicates = 3;
    Seen seen = RunHeadless(250, 2, false);
    EXPECT_EQ(seen.steps.size(), 2000u + 250u);
    EXPECT_EQ(gReplicateCounter, 2);
    EXPECT_FALSE(gVizuraz.empty()); // survivors of the abandoned replicate get no rows
    CloseFiles();
    int survivors[3] = {};
    for (int r = 1; r <= 2; r++)
        for (const auto& f : IndividualRows(dir + "Sim1 Individuals Rep " + std::to_string(r) + ".txt"))
            survivors[r] += f[40] == "End_of_Sim";
    EXPECT_GT(survivors[1], 0);
    EXPECT_EQ(survivors[2], 0);
    // Replicate 1's rows up to its stop time are kept although replicate 2 stopped at clock 2.5;
    // replicate 2 has not reached them and replicate 3 never started: empty cells, not zeros.
    std::vector<std::string> pop = Lines(ReadAll(dir + "Sim1 Population Data.txt"));
    ASSERT_EQ(pop.size(), 2u + 34 * 3);
    EXPECT_EQ(pop[0], "Time\t1\t2\t");
    std::vector<std::string> n1 = Fields(pop[2 + 23 * 3]), n2 = Fields(pop[3 + 23 * 3]), n3 = Fields(pop[4 + 23 * 3]);
    EXPECT_NE(n1[2], "0");
    EXPECT_EQ(n2, (std::vector<std::string>{"N", "", ""}));
    EXPECT_EQ(n3, n2);
}

// Where two texts first differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    return "at byte " + std::to_string(i) + ": \"" + a.substr(i, 60) + "\" vs \"" + b.substr(i, 60) + "\"";
}

// Files of one headless run with the given stem and seed, dates cut; the settings are those of
// the run before, as when the settings window comes back after a run.
std::vector<std::string> RunNamed(const std::string& dir, const char* stem, unsigned seed) {
    snprintf(gFile, sizeof gFile, "%s", stem);
    InitGlobals(); // the field grid, should the files of the run before have released it
    SetFiles();
    SeedRandomGenerator(seed);
    NoGraphics(HeadlessHooks{nullptr, nullptr, nullptr});
    CloseFiles();
    std::vector<std::string> files;
    for (const char* suffix : {" Population Data.txt", " Population Data (CV).txt", " Individuals Rep 1.txt",
                               " Individuals Rep 2.txt", " Info.txt"}) {
        std::string text = ReadFileOrMissing(dir + stem + suffix);
        for (size_t at = text.find("Date and Time: "); at != std::string::npos; at = text.find("Date and Time: ", at + 1))
            text.erase(at, text.find('\n', at) - at);
        files.push_back(text);
    }
    return files;
}

TEST(Driver, ARunAfterAnotherInOneProgramWritesWhatAFreshProgramWrites) {
    std::string dir = SmallRun(17);
    gStopTime = 10;
    gReplicates = 2;
    gMateColor1 = 1; // mate choice and migrants: more of the model in play
    gMigrationSwitch = 1;
    gMigrantTime = 5;
    std::vector<std::string> first = RunNamed(dir, "First", 99);
    // A different run in between, stopped by a request made before it began (Ctrl-C while the
    // files were opened): after its first step, leaving its replicate abandoned.
    gStopTime = 20;
    RequestStop();
    RunNamed(dir, "Between", 5);
    EXPECT_TRUE(RunStopped());
    EXPECT_EQ(gMasterClockInt, 1);
    EXPECT_FALSE(gVizuraz.empty());
    gStopTime = 10;
    std::vector<std::string> again = RunNamed(dir, "Again", 99);
    EXPECT_FALSE(RunStopped());
    EXPECT_EQ(CurrentRunState(), kRunOver);
    for (size_t f = 0; f < first.size(); f++) {
        EXPECT_NE(first[f], "<missing>") << f;
        EXPECT_TRUE(again[f] == first[f]) << "file " << f << " differs in the second run "
                                          << FirstDifference(again[f], first[f]);
    }
}

// One replicate of 400 steps from seed, before its first output time: its population, birth
// and death counts and allele counts at the end.
std::vector<double> ReplicateTrace(unsigned seed) {
    SeedRandomGenerator(seed);
    StartReplicate();
    for (int step = 0; step < 400; step++) {
        StepSimulation();
        CheckOutputTime(true);
    }
    std::vector<double> trace = {double(gTotalNewVizuraz), double(gNumberOfVizuraz), gAverageColor1,
                                 gMasterClock, gRepRateCounter, gDeathRateCounter};
    for (int t = 0; t < gNumberOfTraits; t++) trace.push_back(gAlleleCount[t]);
    for (const Vibbet& v : gVizuraz) trace.insert(trace.end(), {double(v.GridX), double(v.GridY)});
    return trace;
}

// Whatever a replicate leaves behind, ResetRun makes the next one the same as the first; the
// colour averages alone survive ResetReplicate, for the next replicate's first mate choice.
TEST(Driver, ResetRunRepeatsAReplicateAndResetReplicateKeepsTheColourAverages) {
    SmallRun(1);
    for (int& on : gFileOut) on = 0;
    gSetVizuraz = 80;
    gStopTime = 50;
    gOutputStep = 10;
    gMateColor1 = 1;
    gBlocksSwitch = 1;
    std::vector<double> first = ReplicateTrace(7);
    ASSERT_GT(gAverageColor1, 0.0) << "mate choice on red must have had averages to use";
    ASSERT_GT(gTotalNewVizuraz, gSetVizuraz) << "no offspring: the run tested too little";

    const double red = gAverageColor1;
    ResetReplicate();
    EXPECT_EQ(gAverageColor1, red);
    EXPECT_TRUE(gVizuraz.empty() && gResources.empty() && gBlocks.empty());
    EXPECT_EQ(gMasterClockInt, 0);
    EXPECT_EQ(gNumberOfVizuraz + gTotalNewVizuraz, 0);
    EXPECT_EQ(gRepRateCounter + gDeathRateCounter, 0.0);
    EXPECT_EQ(WorldCell(500, 500), kCellOff);

    ResetRun();
    EXPECT_EQ(gAverageColor1, 0.0);
    EXPECT_EQ(ReplicateTrace(7), first);
}

} // namespace
