// experiment_test.cpp: experiment files read into their runs, their errors, and the run seeds.
#include "sweep/sweep.h"

#include "model/model.h"

#include <gtest/gtest.h>

namespace {

// Parses text under the name "e.toml", so runs without a name get "e"; a refused file fails the
// test with the parser's message, but the partly filled Experiment is still returned and the test
// goes on.
Experiment Parse(const std::string& text) {
    Experiment exp;
    std::string error;
    EXPECT_TRUE(ParseExperiment(text, "e.toml", &exp, &error)) << error;
    return exp;
}

// "KEY=VALUE ..." of a run's settings.
std::string SettingsOf(const SweepRun& run) {
    std::string s;
    // Each pair becomes KEY=VALUE with a space before every pair but the first, in the order the
    // run's Settings hold them.
    for (const auto& [k, v] : run.Settings) s += (s.empty() ? "" : " ") + k + "=" + v;
    return s;
}

TEST(Experiment, CombinationsInFileOrderWithRepetitionsInnermost) {
    Experiment exp = Parse("name = \"mc\"\nseed = 7\nrepetitions = 2\n"
                           "[settings]\nfSimEnd = 20\nfMutationRate = 0.25\n"
                           "[vary]\nnVizuraz = [100, 200]\nbMateRed = [false, true]\n");
    // Two nVizuraz values times two bMateRed values give 4 combinations, each run twice: 8 runs.
    ASSERT_EQ(exp.Runs.size(), 8u);
    EXPECT_EQ(exp.Name, "mc");
    EXPECT_EQ(exp.Combinations, 4);
    // nVizuraz is written first, so it changes slowest, although toml++ sorts keys by name.
    EXPECT_EQ(exp.VariedKeys, (std::vector<std::string>{"nVizuraz", "bMateRed"}));
    EXPECT_EQ(SettingsOf(exp.Runs[0]), "sFilename=mc fSimEnd=20 fMutationRate=0.25 nVizuraz=100 bMateRed=0");
    // Index 3 is combination 3 / 2 = 1, the second bMateRed value with the first nVizuraz;
    // switches are written as 0 or 1, not false or true.
    EXPECT_EQ(SettingsOf(exp.Runs[3]), "sFilename=mc fSimEnd=20 fMutationRate=0.25 nVizuraz=100 bMateRed=1");
    EXPECT_EQ(SettingsOf(exp.Runs[7]), "sFilename=mc fSimEnd=20 fMutationRate=0.25 nVizuraz=200 bMateRed=1");
    for (size_t i = 0; i < exp.Runs.size(); i++) {
        EXPECT_EQ(exp.Runs[i].Number, static_cast<int>(i) + 1);
        EXPECT_EQ(exp.Runs[i].Repetition, static_cast<int>(i % 2) + 1);
        EXPECT_EQ(exp.Runs[i].Combination, static_cast<int>(i / 2));
        // The seed follows the 1-based run number, not the combination, so the two repetitions of
        // one combination get different seeds.
        EXPECT_EQ(exp.Runs[i].Seed, SweepRunSeed(7, static_cast<int>(i) + 1));
    }
    // Varied lists values in VariedKeys order: index 5 is combination 2, nVizuraz 200 with
    // bMateRed 0.
    EXPECT_EQ(exp.Runs[5].Varied, (std::vector<std::string>{"200", "0"}));
}

TEST(Experiment, SetsJoinTheirRunsAndOverrideTheFile) {
    Experiment exp = Parse("seed = 1\n[settings]\nfSimEnd = 20\nnVizuraz = 50\n"
                           "[[set]]\n[set.vary]\nbMateRed = [1]\n"
                           "[[set]]\nsettings = { nVizuraz = 60 }\nvary = { bMateBlue = [0, 1], fSimEnd = [10] }\n");
    // The first set adds one run, and the second adds 2 bMateBlue values times 1 fSimEnd value, so
    // there are 3 runs.
    ASSERT_EQ(exp.Runs.size(), 3u);
    EXPECT_EQ(exp.Name, "e"); // the file's name without ".toml"
    EXPECT_EQ(exp.VariedKeys, (std::vector<std::string>{"bMateRed", "bMateBlue", "fSimEnd"}));
    EXPECT_EQ(SettingsOf(exp.Runs[0]), "sFilename=e fSimEnd=20 nVizuraz=50 bMateRed=1");
    // The set's own nVizuraz 60 replaces the file's 50, and its varied fSimEnd 10 replaces the
    // file's 20.
    EXPECT_EQ(SettingsOf(exp.Runs[2]), "sFilename=e nVizuraz=60 bMateBlue=1 fSimEnd=10");
    // Keys a set does not vary still get the run's value in the tables.
    EXPECT_EQ(exp.Runs[0].Varied, (std::vector<std::string>{"1", "0", "20"}));
    EXPECT_EQ(exp.Runs[2].Varied, (std::vector<std::string>{"0", "1", "10"}));
}

TEST(Experiment, ValuesAreTypedAsInTheWindow) {
    Experiment exp = Parse("seed = 0\n[settings]\nfMutationRate = 1e-3\nfSimEnd = 100.0\nbBlocksRandom = true\n"
                           "bBlocksSwitch = 1\n");
    ASSERT_EQ(exp.Runs.size(), 1u);
    // 1e-3 is written as 0.001 and 100.0 as 100; both true and the integer 1 are taken for a
    // switch and written as 1.
    EXPECT_EQ(SettingsOf(exp.Runs[0]),
              "sFilename=e fMutationRate=0.001 fSimEnd=100 bBlocksRandom=1 bBlocksSwitch=1");
}

TEST(Experiment, BadFilesAreRefusedWithFileKeyAndReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is the part of the error that must appear. The last case asks for 11 × 10 × 10
    // combinations × 1000 repetitions, which is 1,100,000 runs.
    const Case cases[] = {
        {"seed = 1\nnmae = \"x\"\n", "e.toml:2: unknown key nmae"},
        {"[settings]\nfSimEnd = 10\n", "e.toml: seed is missing"},
        {"seed = -1\n", "e.toml:1: seed must be a whole number"},
        {"seed = 1.5\n", "seed must be a whole number"},
        {"seed = 1\nrepetitions = 0\n", "e.toml:2: repetitions must be a whole number from 1"},
        {"seed = 1\n[settings]\nnVizurazz = 5\n", "e.toml:3: unknown settings key in [settings]: nVizurazz"},
        {"seed = 1\n[settings]\nnVizuraz = \"50\"\n", "e.toml:3: nVizuraz takes a number"},
        {"seed = 1\n[settings]\nbMateRed = 2\n", "bMateRed is a switch"},
        {"seed = 1\n[settings]\nsFilename = \"x\"\n", "sFilename comes from the experiment's name"},
        {"seed = 1\n[vary]\nnVizuraz = []\n", "e.toml:3: [vary] nVizuraz is an empty list"},
        {"seed = 1\n[vary]\nnVizuraz = 50\n", "[vary] nVizuraz must be a list"},
        {"seed = 1\n[vary]\nnVizuraz = [50, true]\n", "e.toml:3: nVizuraz takes a number"},
        {"seed = 1\n[settings]\nnVizuraz = 50\n[vary]\nnVizuraz = [50]\n", "nVizuraz is both in [settings] and in [vary]"},
        {"seed = 1\n[[set]]\nrepetitions = 2\n", "e.toml:3: unknown key in [[set]]: repetitions"},
        {"seed = 1\nsettings = 3\n", "\"settings\" must be a table"},
        {"seed = 1\nname = \"a/b\"\n", "Filename cannot contain '/'."},
        {"seed = 1\n[vary]\nnVizuraz = [100, 5000]\n",
         "e.toml: run 2 (nVizuraz=5000): Bad number of vibbets given (10-500)."},
        {"seed = 1\n[settings]\nfSimEnd = 15\n", "e.toml: run 1 (sFilename=e fSimEnd=15): Invalid Simulation End"},
        {"seed = 1\n[vary]\na = [1, 2\n", "e.toml:3:"},
        {"seed = 1\n[vary]\nnVizuraz = [100, 100.5]\n", "run 2 (nVizuraz=100.5): Invalid number for nVizuraz: \"100.5\""},
        {"seed = 1\nrepetitions = 1000\n[vary]\nnVizuraz = [10,11,12,13,14,15,16,17,18,19,20]\n"
         "fSimEnd = [10,20,30,40,50,60,70,80,90,100]\nnOutputStep = [10,20,30,40,50,60,70,80,90,100]\n",
         "more than 1000000 runs"},
    };
    for (const Case& c : cases) {
        Experiment exp;
        std::string error;
        // A refused file must both return false and leave an error containing the case's message.
        EXPECT_FALSE(ParseExperiment(c.text, "e.toml", &exp, &error)) << c.text;
        // A substring match, so messages may carry more text. On a mismatch, the file and the
        // error received are printed.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  said: " << error;
    }
}

TEST(Experiment, RunChecksStartFromTheStartValues) {
    // A run that sets the field to 1000 must not leave it for the next one, whose block count is
    // checked against the default field.
    Experiment exp = Parse("seed = 3\n[settings]\nbBlocksSwitch = 1\n"
                           "[[set]]\nsettings = { nLength = 1000, nWidth = 1000 }\n"
                           "[[set]]\nsettings = { nBlocksNumber = 200 }\n");
    // Both runs are accepted only if the second run's 200 blocks are checked with the field reset
    // between runs.
    EXPECT_EQ(exp.Runs.size(), 2u);
}

TEST(RunSeed, IsTheUpperHalfOfSplitMix64) {
    // Published first outputs of SplitMix64: 0xE220A8397B1DCDAF from state 0,
    // 0x599ED017FB08FC85 from state 1234567.
    EXPECT_EQ(SweepRunSeed(0, 1), 0xE220A839u);
    EXPECT_EQ(SweepRunSeed(1234567, 1), 0x599ED017u);
    // The n-th output is the mix of state + n * gamma: run 2 from seed s is run 1 from s + gamma.
    EXPECT_EQ(SweepRunSeed(5, 2), SweepRunSeed(5 + 0x9E3779B97F4A7C15ULL, 1));
    // Neighbouring file seeds must not give the same first run seed.
    EXPECT_NE(SweepRunSeed(5, 1), SweepRunSeed(6, 1));
}

} // namespace
