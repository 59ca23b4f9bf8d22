// checked_output_test.cpp: failed writes reported once per file, whole-file replacement, the output
// folder probe, and empty cells for the slots a stopped run never reached.
#include <gtest/gtest.h>

#include <sys/stat.h> // chmod
#include <unistd.h>   // symlink, geteuid

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/model.h"
#include "output/output.h"
#include "tests/support/run_fixture.h"

namespace {

// How often text occurs in haystack.
int Count(const std::string& haystack, const std::string& text) {
    int n = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) n++;
    return n;
}

// Stores a row for the current clock and replicate whose values are value.
void StoreRow(double value) {
    for (int c = 0; c < 23; c++) gAlleleFreq[c] = value;
    gNumberOfVizuraz = static_cast<int>(value * 10);
    for (int i = 0; i < 11; i++) gIndex[i] = value + i;
    WriteData();
}

// A Vibbet ready to be written.
Vibbet Dead() {
    Vibbet v;
    for (int i = 0; i < kStateSlots; i++) v.State[i] = i;
    v.State[CauseDth] = 2;
    return v;
}

TEST(CheckedFiles, AFullDiskIsReportedOncePerFileAndTheOthersStayWhole) {
    std::string dir = FreshRun();
    gReplicates = 2;
    // Writes to /dev/full fail with "No space left on device", as on a full disk.
    ASSERT_EQ(symlink("/dev/full", (dir + "Sim1 Population Data.txt").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (dir + "Sim1 Individuals Rep 2.txt").c_str()), 0);
    testing::internal::CaptureStderr();
    SetFiles();
    for (int r = 1; r <= 2; r++) {
        gReplicateCounter = r;
        for (int s = 0; s <= 10; s++) {
            gMasterClock = s * 10;
            StoreRow(s);
            for (int k = 0; k < 300; k++) { // more than one block of lines per output time
                Vibbet v = Dead();
                OutputVibbetData(v);
            }
            SaveRecordedData();
        }
    }
    CloseFiles();
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(OutputFilesIncomplete());
    for (const char* name : {"Sim1 Population Data.txt", "Sim1 Individuals Rep 2.txt"}) {
        std::string report = "cannot write \"" + dir + name + "\": No space left on device";
        EXPECT_EQ(Count(err, report), 1) << name << " in: " << err;
    }
    EXPECT_EQ(Count(err, "Vizuraz: "), 2) << err;
    ASSERT_EQ(OutputFailureMessages().size(), 2u);
    EXPECT_NE(OutputFailureMessages()[0].find("No space left on device"), std::string::npos);
    // The files that could be written are complete.
    EXPECT_EQ(Lines(ReadAll(dir + "Sim1 Population Data (CV).txt")).size(), 36u);
    EXPECT_EQ(IndividualRows(dir + "Sim1 Individuals Rep 1.txt").size(), 11u * 300);
    EXPECT_NE(ReadAll(dir + "Sim1 Info.txt").find("Stop Date and Time: "), std::string::npos);
    // The next run starts with a clean slate.
    std::filesystem::remove(dir + "Sim1 Population Data.txt");
    std::filesystem::remove(dir + "Sim1 Individuals Rep 2.txt");
    SetFiles();
    CloseFiles();
    EXPECT_FALSE(OutputFilesIncomplete());
    std::filesystem::remove_all(dir);
}

TEST(CheckedFiles, IndividualRowsReachTheDiskAtEveryOutputTimeInWholeLines) {
    std::string dir = FreshRun();
    gFileOut[0] = gFileOut[1] = gFileOut[2] = 0;
    SetFiles();
    std::string name = dir + "Sim1 Individuals Rep 1.txt";
    gMasterClock = 3;
    for (int k = 0; k < 5; k++) {
        Vibbet v = Dead();
        OutputVibbetData(v);
    }
    SaveRecordedData(); // an output time: the rows so far are on disk before the file is closed
    std::string text = ReadAll(name);
    EXPECT_EQ(Lines(text).size(), 6u);
    EXPECT_EQ(text.back(), '\r');
    // Between output times, rows go out in whole lines only, however many there are.
    for (int k = 0; k < 2000; k++) {
        Vibbet v = Dead();
        OutputVibbetData(v);
    }
    text = ReadAll(name);
    EXPECT_GT(Lines(text).size(), 6u);
    EXPECT_EQ(text.back(), '\r');
    CloseFiles();
    EXPECT_EQ(IndividualRows(name).size(), 2005u);
    std::filesystem::remove_all(dir);
}

TEST(CheckedFiles, ReplacementKeepsTheOldFileUntilTheNewOneIsWhole) {
    TempFolder t;
    std::string path = t.Path + "data.txt";
    {
        OutputFile f;
        ASSERT_TRUE(CreateOutput(f, path));
        Put(f, "old");
        ASSERT_TRUE(CloseOutput(f));
    }
    OutputFile f;
    ASSERT_TRUE(BeginReplace(f, path, true));
    Put(f, "new text");
    FlushOutput(f);
    EXPECT_EQ(ReadAll(path), "old"); // meanwhile the file on disk is the old, whole one
    ASSERT_TRUE(CommitReplace(f));
    EXPECT_EQ(ReadAll(path), "new text");
    EXPECT_FALSE(Exists(t.Path + ".data.txt.tmp"));

    // A link to a data file stays a link; the file it points at is the one replaced.
    std::string real = t.Path + "real.txt";
    std::string link = t.Path + "link.txt";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(CreateOutput(f, real) && CloseOutput(f));
    ASSERT_TRUE(BeginReplace(f, link, true));
    Put(f, "through the link");
    ASSERT_TRUE(CommitReplace(f));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "through the link");

    // What is no regular file is never renamed over: written directly at the end, else left alone.
    EXPECT_FALSE(BeginReplace(f, "/dev/null", true));
    EXPECT_EQ(f.Fd, -1);
    ASSERT_TRUE(BeginReplace(f, "/dev/null", false));
    Put(f, "gone");
    EXPECT_TRUE(CommitReplace(f));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(OutputFolderProbe, WritableFoldersPassAndOthersSayWhy) {
    TempFolder t;
    std::string reason;
    EXPECT_TRUE(ProbeOutputFolder(t.Path, &reason)) << reason;
    EXPECT_TRUE(std::filesystem::is_empty(t.Path)); // the probe file is gone again

    std::string file = t.Path + "plain";
    OutputFile f;
    ASSERT_TRUE(CreateOutput(f, file) && CloseOutput(f));
    EXPECT_FALSE(ProbeOutputFolder(file + "/", &reason));
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_FALSE(ProbeOutputFolder(t.Path + "missing/", &reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(ProbeOutputFolder("/proc/", &reason));
}

// The overwrite question names exactly the files a run of the stem would write; names that only
// begin with the stem, or belong to another stem, are left out.
TEST(ExistingRunFiles, FindsTheStemsRunFilesOnly) {
    TempFolder t;
    const std::vector<std::string> ours = {
        "Sim1 Info.txt", "Sim1 Population Data.txt", "Sim1 Population Data (CV).txt", "Sim1 Settings.txt",
        "Sim1 Individuals Rep 1.txt", "Sim1 Individuals Rep 12.txt", "Sim1 Snapshot Rep 2 40.5.sqlite"};
    const std::vector<std::string> others = {
        "Sim10 Info.txt", "Sim1 Notes.txt", "Sim1 Individuals Rep x.txt", "Sim1 Individuals Rep .txt",
        "Sim1 Chart Population.png", "Sim1Info.txt", "Sim1 Info.txt.bak", "Other Info.txt", "Sim1 "};
    for (const std::vector<std::string>* names : {&ours, &others})
        for (const std::string& name : *names) {
            OutputFile f;
            ASSERT_TRUE(CreateOutput(f, t.Path + name) && CloseOutput(f)) << name;
        }
    std::vector<std::string> expected = ours;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ExistingRunFiles(t.Path, "Sim1"), expected);
    EXPECT_EQ(ExistingRunFiles(t.Path, "Sim1 Info"), std::vector<std::string>{}); // "Sim1 Info.txt" is Sim1's
    EXPECT_EQ(ExistingRunFiles(t.Path, "Other"), std::vector<std::string>{"Other Info.txt"});
    EXPECT_TRUE(ExistingRunFiles(t.Path, "New").empty());
    EXPECT_TRUE(ExistingRunFiles(t.Path + "missing/", "Sim1").empty());
}

TEST(OutputFolderProbe, AFolderWithoutWritePermissionFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    TempFolder t;
    std::string ro = t.Path + "ro/";
    ASSERT_EQ(mkdir(ro.c_str(), 0555), 0);
    std::string reason;
    EXPECT_FALSE(ProbeOutputFolder(ro, &reason));
    EXPECT_EQ(reason, "Permission denied");
    chmod(ro.c_str(), 0755);
}

// The N row of each replicate and the CV of N, split into fields.
struct NRows {
    std::vector<std::vector<std::string>> pop; // one per replicate
    std::vector<std::string> cv;
};

NRows ReadNRows(const std::string& dir, int reps) {
    NRows n;
    std::vector<std::string> pop = Lines(ReadAll(dir + "Sim1 Population Data.txt"));
    std::vector<std::string> cv = Lines(ReadAll(dir + "Sim1 Population Data (CV).txt"));
    if (pop.size() != 2u + 34 * reps || cv.size() != 36u) return n;
    for (int r = 0; r < reps; r++) n.pop.push_back(Fields(pop[2 + 23 * reps + r]));
    n.cv = Fields(cv[2 + 23]);
    return n;
}

TEST(PopulationData, SlotsAStoppedRunNeverReachedAreEmpty) {
    std::string dir = FreshRun();
    gFileOut[2] = gFileOut[3] = 0;
    gReplicates = 3;
    SetFiles();
    // Replicate 1 runs to slot 10, replicate 2 is stopped after slot 4, replicate 3 never starts.
    for (int r = 1; r <= 2; r++) {
        gReplicateCounter = r;
        for (int s = 0; s <= (r == 1 ? 10 : 4); s++) {
            gMasterClock = s * 10;
            StoreRow(r * 100 + s);
        }
    }
    gMasterClock = 45.5;
    CloseFiles();
    NRows n = ReadNRows(dir, 3);
    ASSERT_EQ(n.pop.size(), 3u);
    ASSERT_EQ(n.pop[0].size(), 11u);
    EXPECT_EQ(n.pop[0][10], "1100");
    EXPECT_EQ(n.pop[1][4], "2040");
    for (int s = 5; s <= 10; s++) EXPECT_EQ(n.pop[1][s], "") << "slot " << s;
    for (int s = 1; s <= 10; s++) EXPECT_EQ(n.pop[2][s], "") << "slot " << s;
    // Replicate 3 has no values at all, so no slot has a variation across the replicates.
    ASSERT_EQ(n.cv.size(), 11u);
    for (int s = 1; s <= 10; s++) EXPECT_EQ(n.cv[s], "") << "slot " << s;
    std::filesystem::remove_all(dir);
}

TEST(PopulationData, CVOnlyWhereEveryReplicateHasAValue) {
    std::string dir = FreshRun();
    gFileOut[2] = gFileOut[3] = 0;
    gReplicates = 2;
    SetFiles();
    for (int r = 1; r <= 2; r++) {
        gReplicateCounter = r;
        for (int s = 0; s <= (r == 1 ? 10 : 3); s++) {
            gMasterClock = s * 10;
            StoreRow(r * 100 + s);
        }
    }
    CloseFiles();
    NRows n = ReadNRows(dir, 2);
    ASSERT_EQ(n.cv.size(), 11u);
    EXPECT_EQ(n.cv[3], "0.462161"); // N 1030 and 2030: sd 707.107, mean 1530
    EXPECT_EQ(n.cv[4], "");
    std::filesystem::remove_all(dir);
}

} // namespace
