// output_files_test.cpp: the output file set: info file lines, population and CV files from the
// store, individual data rows, and files that cannot be created.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "output/output.h"
#include "tests/support/run_fixture.h"

namespace {

TEST(InfoFile, LinesConditionsAndLineEnds) {
    std::string dir = FreshRun();
    // Of the four file switches only index 2 stays on, so SetFiles opens just the information
    // file; the two Exists checks below rely on that.
    gFileOut[0] = gFileOut[1] = gFileOut[3] = 0;
    // The first expected setting line, "Graphics: 0", comes from this value.
    gGraphics = 0;
    SetFiles();
    CloseFiles();
    std::string text = ReadAll(dir + "Sim1 Info.txt");
    // Only the information file is written when it alone is on.
    EXPECT_FALSE(Exists(dir + "Sim1 Population Data.txt"));
    EXPECT_FALSE(Exists(dir + "Sim1 Individuals Rep 1.txt"));

    // Date lines end with the date text's line feed; every other line with a carriage return.
    size_t firstLf = text.find('\n');
    ASSERT_NE(firstLf, std::string::npos);
    EXPECT_EQ(text.rfind("Start Date and Time: ", 0), 0u);
    // The start line is its prefix, then 24 characters of date text, then the line feed, so the
    // first '\n' sits at the prefix length plus 24.
    EXPECT_EQ(firstLf, std::string("Start Date and Time: ").size() + 24);
    std::string middle = text.substr(firstLf + 1);
    size_t stop = middle.find("Stop Date and Time: ");
    ASSERT_NE(stop, std::string::npos);
    // The stop line closes the file: after its prefix come 24 date characters and its line feed,
    // 25 in all.
    EXPECT_EQ(middle.size(), stop + std::string("Stop Date and Time: ").size() + 25);
    EXPECT_EQ(middle.back(), '\n');
    // Only the text between the two date lines is split into setting lines, and they must appear
    // in exactly this order.
    std::vector<std::string> lines = Lines(middle.substr(0, stop));
    const std::vector<std::string> expected = {
        "Graphics: 0", "Field Size: x = 2000 y = 2000", "Output Print Interval: 10",
        "Start Number Of Vizuraz: 200", "Blocks: 1", "Block Setting: 0", "Time to end simulations: 100",
        "Number Replicates: 1", "Output Step: 10", "Sensing Energy Cost: 2.5e-05", "Basal Energy Cost: 0.001",
        "Movement Energy Cost: 0.04", "Maximum Lifespan: 100", "Small Long: 20", "Medium Long: 10",
        "Large Long: 5", "Small Short: 50", "Medium Short: 40", "Large Short: 30", "Small Structure: 50",
        "Medium Structure: 40", "Large Structure: 30", "Mutation Rate: % 0.1", "Migration Switch: 0",
        "Red Mate Choice: OFF", "Green Mate Choice: OFF", "Blue Mate Choice: OFF"};
    EXPECT_EQ(lines, expected);
    // The block holds no line feed, so each setting line in it is ended by a carriage return
    // alone.
    EXPECT_EQ(middle.substr(0, stop).find('\n'), std::string::npos);
    // The files leave the model's grid alone; the model releases it itself.
    EXPECT_NE(gWorld, nullptr);
    FreeGlobals();
    EXPECT_EQ(gWorld, nullptr);
}

TEST(InfoFile, RandomBlocksMigrationAndMateChoiceAddLines) {
    std::string dir = FreshRun();
    gFileOut[0] = gFileOut[1] = gFileOut[3] = 0;
    gRandomBlocks = 1;
    gSetBlocks = 40;
    gMigrationSwitch = 1;
    gNumberOfMigrants = 12;
    gMigrantTime = 35;
    gMateColor2 = 1;
    OutputInfoStart();
    std::string text = ReadAll(dir + "Sim1 Info.txt");
    // Drops the start date line, which ends with a line feed, before splitting the rest.
    std::vector<std::string> lines = Lines(text.substr(text.find('\n') + 1));
    // Gives a line's position, or lines.size() when it is missing, so the ordering checks below
    // also fail on absent lines.
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    // With random blocks the count comes straight after "Block Setting: 1"; migration adds its two
    // lines after its switch the same way.
    EXPECT_EQ(at("Number Blocks: 40"), at("Block Setting: 1") + 1);
    EXPECT_EQ(at("Number Of Migrants: 12"), at("Migration Switch: 1") + 1);
    EXPECT_EQ(at("Introduced at Time: 35"), at("Migration Switch: 1") + 2);
    // The mate-choice lines stay last even with the added lines; turning green on changes only its
    // own word to ON.
    EXPECT_EQ(lines.back(), "Blue Mate Choice: OFF");
    EXPECT_LT(at("Green Mate Choice: ON"), static_cast<long>(lines.size()));
}

// A Vibbet with recognisable state values.
Vibbet Sample(double cause, double eggs) {
    Vibbet v;
    // Slot i holds i + 0.5, so a column's value shows which slot fed it; 37.5 in column 39 is slot
    // 37.
    for (int i = 0; i < kStateSlots; i++) v.State[i] = i + 0.5;
    v.State[NumEggsLaid] = eggs;
    v.State[CauseDth] = cause;
    v.GridX = 321;
    v.GridY = 987;
    return v;
}

TEST(IndividualData, HeaderRowsCauseWordsAndReplicateFiles) {
    std::string dir = FreshRun();
    // Only index 3, the individual data switch, stays on; the information file is checked absent
    // below.
    gFileOut[0] = gFileOut[1] = gFileOut[2] = 0;
    // Three replicates make SetFiles create the Rep 1 to Rep 3 files and no Rep 4.
    gReplicates = 3;
    SetFiles();
    // Causes 1 to 6 map to the named words in order; 0 and 7 both print as Unknown.
    const double causes[] = {1, 2, 3, 4, 5, 6, 0, 7};
    const char* words[] = {"End_of_Sim", "Starved_To_Death", "Mated_Max_Times", "Old_Age",
                           "Killed_By_Predator", "Bottleneck_Event", "Unknown", "Unknown"};
    gMasterClock = 12.34;
    for (double c : causes) {
        Vibbet v = Sample(c, 1);
        OutputVibbetData(v);
    }
    // Later rows go to the Rep 2 file with clock 100; Rep 3 gets no rows and holds only its
    // header.
    gReplicateCounter = 2;
    gMasterClock = 100;
    Vibbet nan = Sample(1, 0);
    // A negative NaN is written as plain "nan", while the infinities keep their sign.
    nan.State[Color1] = -std::nan("");
    nan.State[Color2] = INFINITY;
    nan.State[Color3] = -INFINITY;
    OutputVibbetData(nan);
    CloseFiles();

    EXPECT_FALSE(Exists(dir + "Sim1 Individuals Rep 4.txt"));
    EXPECT_FALSE(Exists(dir + "Sim1 Info.txt"));
    std::vector<std::string> rep1 = Lines(ReadAll(dir + "Sim1 Individuals Rep 1.txt"));
    std::vector<std::string> rep2 = Lines(ReadAll(dir + "Sim1 Individuals Rep 2.txt"));
    std::vector<std::string> rep3 = Lines(ReadAll(dir + "Sim1 Individuals Rep 3.txt"));
    // Rep 1 holds the header and eight cause rows, Rep 2 the header and one row, Rep 3 the header
    // alone.
    ASSERT_EQ(rep1.size(), 9u);
    ASSERT_EQ(rep2.size(), 2u);
    ASSERT_EQ(rep3.size(), 1u);
    std::vector<std::string> header = Fields(rep1[0]);
    ASSERT_EQ(header.size(), 41u);
    EXPECT_EQ(header[0], "Rep");
    EXPECT_EQ(header[28], "ResAtt LNG Sm");
    EXPECT_EQ(header[37], "Code#");
    EXPECT_EQ(header[40], "CauseDth");
    EXPECT_EQ(rep3[0], rep1[0]);
    for (size_t i = 0; i < 8; i++) {
        std::vector<std::string> f = Fields(rep1[i + 1]);
        ASSERT_EQ(f.size(), 41u) << rep1[i + 1];
        EXPECT_EQ(f[0], "1");
        EXPECT_EQ(f[1], "12.34");
        EXPECT_EQ(f[2], "0.5");   // Age
        EXPECT_EQ(f[3], "321");   // PosX from GridX
        EXPECT_EQ(f[4], "987");   // PosY from GridY
        EXPECT_EQ(f[39], "37.5"); // Parent2
        EXPECT_EQ(f[40], words[i]);
    }
    std::vector<std::string> f = Fields(rep2[1]);
    ASSERT_EQ(f.size(), 41u);
    EXPECT_EQ(f[0], "2");
    EXPECT_EQ(f[1], "100");
    EXPECT_EQ(f[5], "nan");
    EXPECT_EQ(f[6], "inf");
    EXPECT_EQ(f[7], "-inf");
}

TEST(OutputFiles, UncreatableFilesAreSkippedWithAWarning) {
    FreshRun();
    // No file can be created under this folder; each failure must be named on standard error while
    // the calls below still return normally.
    strcpy(gFilePath, "/nonexistent-folder/for/vizuraz/");
    gReplicates = 2;
    testing::internal::CaptureStderr();
    SetFiles();
    gMasterClock = 10;
    Vibbet v = Sample(2, 0);
    OutputVibbetData(v); // no file to go to: nothing happens
    WriteData();
    CloseFiles();
    std::string err = testing::internal::GetCapturedStderr();
    for (const char* name : {"Sim1 Info.txt", "Sim1 Individuals Rep 1.txt", "Sim1 Individuals Rep 2.txt",
                             "Sim1 Population Data.txt", "Sim1 Population Data (CV).txt"})
        EXPECT_NE(err.find(name), std::string::npos) << name << " not reported in: " << err;
}

// Stores a row for the current clock and replicate whose values are value.
void StoreRow(double value) {
    // Columns 0 to 22, the allele frequencies, all take value.
    for (int c = 0; c < 23; c++) gAlleleFreq[c] = value;
    // Column 23, N, is value * 10 truncated; 101 becomes 1010.
    gNumberOfVizuraz = static_cast<int>(value * 10);
    for (int i = 0; i < 11; i++) gIndex[i] = value + i;
    WriteData();
}

TEST(PopulationData, HeadingsRowsPerReplicateAndCV) {
    std::string dir = FreshRun();
    // Indices 2 and 3 off leave only the population file and its CV file.
    gFileOut[2] = gFileOut[3] = 0;
    gReplicates = 3;
    SetFiles();
    for (int r = 1; r <= 3; r++) {
        gReplicateCounter = r;
        for (int s = 0; s <= 10; s++) {
            gMasterClock = s * 10;
            // The value r * 100 + s tags replicate and slot; replicate 3 at slot 10 stores 310.
            StoreRow(r * 100 + s);
        }
    }
    CloseFiles();
    std::vector<std::string> pop = Lines(ReadAll(dir + "Sim1 Population Data.txt"));
    std::vector<std::string> cv = Lines(ReadAll(dir + "Sim1 Population Data (CV).txt"));
    // Two heading lines, then 34 column rows for each of the three replicates.
    ASSERT_EQ(pop.size(), 2u + 34 * 3);
    ASSERT_EQ(cv.size(), 2u + 34);
    // The founding row (slot 0) is left out once later outputs exist.
    EXPECT_EQ(pop[0], "Time\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t");
    EXPECT_EQ(pop[1], "Time\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100\t");
    EXPECT_EQ(cv[0], pop[0]);
    EXPECT_EQ(cv[1], pop[1]);
    // Rows of one column follow each other in replicate order.
    std::vector<std::string> n1 = Fields(pop[2 + 23 * 3]), n3 = Fields(pop[2 + 23 * 3 + 2]);
    ASSERT_EQ(n1.size(), 11u);
    EXPECT_EQ(n1[0], "N");
    // Replicate 1 at slot 1 stored 101, so N is 1010; replicate 3 at slot 10 stored 310, so N is
    // 3100.
    EXPECT_EQ(n1[1], "1010");
    EXPECT_EQ(n3[0], "N");
    EXPECT_EQ(n3[10], "3100");
    EXPECT_EQ(Fields(pop[2 + 24 * 3])[0], "rR");
    EXPECT_EQ(Fields(pop.back())[0], "r");
    EXPECT_EQ(Fields(pop.back())[1], "310");
    // CV of N at slot 1: values 1010, 2010, 3010: sd 1000, mean 2010.
    std::vector<std::string> cvN = Fields(cv[2 + 23]);
    EXPECT_EQ(cvN[0], "N");
    // A spread of 1000 means dividing by n - 1: the squared deviations sum to 2,000,000, and half
    // of that is 1,000,000; 1000 / 2010 then rounds to 0.497512.
    EXPECT_EQ(cvN[1], "0.497512");
}

TEST(PopulationData, OneReplicateCVIsNanAndFoundingRowAloneIsWritten) {
    std::string dir = FreshRun();
    gFileOut[2] = gFileOut[3] = 0;
    SetFiles();
    gMasterClock = 0;
    // Stored at clock 0, so only the founding slot is filled.
    StoreRow(0.25);
    gMasterClock = 1; // a stop time before the first output: only the founding row exists
    CloseFiles();
    std::vector<std::string> pop = Lines(ReadAll(dir + "Sim1 Population Data.txt"));
    std::vector<std::string> cv = Lines(ReadAll(dir + "Sim1 Population Data (CV).txt"));
    // Two headings plus 34 rows for the single replicate.
    ASSERT_EQ(pop.size(), 36u);
    EXPECT_EQ(pop[0], "Time\t0\t");
    EXPECT_EQ(pop[2], std::string(gIndexName[0]) + "\t0.25\t");
    // With a single replicate, every CV cell reads nan.
    for (size_t i = 2; i < cv.size(); i++) EXPECT_EQ(Fields(cv[i])[1], "nan") << cv[i];
}

TEST(PopulationData, StoreGrowsPastTwoHundredFiftySlots) {
    std::string dir = FreshRun();
    gFileOut[2] = gFileOut[3] = 0;
    // A step of 1 up to 2000 gives 2001 slots per replicate, far past 250.
    gOutputStep = 1;
    gStopTime = 2000;
    gReplicates = 2;
    SetFiles();
    for (int r = 1; r <= 2; r++) {
        gReplicateCounter = r;
        for (int s = 0; s <= 2000; s++) {
            gMasterClock = s;
            StoreRow(s + r);
        }
    }
    // Beyond what the settings foresaw, the store still grows, and the files reach that row.
    gMasterClock = 4100;
    StoreRow(7);
    // Replicate 2, time 4100, column 23: N is 7 * 10.
    EXPECT_EQ(StoredValue(2, 4100, 23), 70);
    // The clock is set back before closing, yet the heading still reaches the highest stored slot.
    gMasterClock = 2000;
    CloseFiles();
    std::vector<std::string> pop = Lines(ReadAll(dir + "Sim1 Population Data.txt"));
    ASSERT_EQ(pop.size(), 2u + 34 * 2);
    std::vector<std::string> heading = Fields(pop[1]);
    // The heading holds "Time" plus slots 1 to 4100, with the founding slot left out.
    ASSERT_EQ(heading.size(), 4101u);
    EXPECT_EQ(heading[2000], "2000");
    std::vector<std::string> n2 = Fields(pop[2 + 23 * 2 + 1]);
    // Replicate 2 at slot 250 stored 252, so N is 2520.
    EXPECT_EQ(n2[250], "2520");
    EXPECT_EQ(n2[2000], "20020");
    // Slots 2001 to 4099 were never stored and read as 0.
    EXPECT_EQ(n2[3000], "0");
    EXPECT_EQ(n2[4100], "70");
}

} // namespace
