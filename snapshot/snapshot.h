// snapshot.h: population snapshots: the whole state of a replicate saved in an SQLite file and
// loaded again, to continue a run exactly or to start new runs from a settled population.
#pragma once

#include "model/model.h"
#include "output/output.h" // RecordedRow

#include <string>
#include <utility>
#include <vector>

constexpr int kSnapshotFormat = 1; // format version written, the only one read

// Everything a snapshot file holds, in memory.
struct Snapshot {
    std::string ProgramVersion;                               // of the program that wrote it
    std::vector<std::pair<std::string, std::string>> Settings; // KEY, VALUE in validation order
    unsigned Seed = 0;                // seed of the run that wrote it
    int FieldX = 0, FieldY = 0;       // field the positions lie on
    int ClockSteps = 0;               // gMasterClockInt
    double Clock = 0;                 // gMasterClock
    int Replicate = 1;                // gReplicateCounter
    int NextCode = 0;                 // gTotalNewVizuraz: Code# of the last individual made
    double RepRateCounter = 0, DeathRateCounter = 0;
    double CountColor[3] = {0, 0, 0};   // colour sums of the last pass
    double AverageColor[3] = {0, 0, 0}; // colour averages mate choice compares with
    double AlleleCount[23] = {};        // high alleles carried, per trait
    double AlleleFreq[23] = {};         // frequencies of the last output time
    double Index[11] = {};              // population indices of the last output time
    int GeneChromosome[101] = {};       // genome layout of the replicate
    int GenePosition[101] = {};
    int GeneTraitCode[101] = {};
    int Centromere[27] = {};
    std::vector<Block> Blocks;          // ground tiles and obstacles in list order
    std::vector<Resource> Resources;    // food items in list order
    std::vector<Vibbet> Vizuraz;        // the population in list (Code#) order
    int PopulationStart = 0;            // first slot the population files show (gCStart)
    int SlotReached[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<double> PopulationRows[8]; // per replicate, slots 0..SlotReached, 34 columns each
    std::vector<RecordedRow> IndividualRows; // individual-data rows written so far
    unsigned char RandomState[kRandomStateBytes] = {};
};

// ---------------------------------------------------------------------------
// The state in memory (snapshot_state.cpp)
// ---------------------------------------------------------------------------

// Takes the current state of the run (model, recorded output, generator) into s.
void CaptureSnapshot(unsigned seed, Snapshot& s);
// Puts back everything s holds: the replicate resumes exactly where it was taken, with its
// clock and its generator. The output files get the rows recorded so far.
void ResumeFromSnapshot(const Snapshot& s);
// Sets up a new replicate from s's field, genome layout and population instead of new ones:
// clock 0, stored clock times moved back by s's clock, the generator left as it is.
void StartReplicateFromSnapshot(const Snapshot& s);

// ---------------------------------------------------------------------------
// Files (snapshot_write.cpp, snapshot_read.cpp)
// ---------------------------------------------------------------------------

// Writes s to path by way of a temporary file beside it renamed into place; false with *error
// set when it cannot.
bool WriteSnapshotFile(const std::string& path, const Snapshot& s, std::string* error);
// Reads and checks the snapshot at path; false with *error naming the fault when the file cannot
// be read or is not a whole, sound snapshot of this format.
bool ReadSnapshotFile(const std::string& path, Snapshot* s, std::string* error);
// The same checks on a snapshot already in memory (ReadSnapshotFile runs them).
bool CheckSnapshot(const Snapshot& s, std::string* error);
// The value a snapshot's settings give key, or "" when they do not name it.
std::string SnapshotSetting(const Snapshot& s, const std::string& key);

// Settings keys a run started from a snapshot takes from it, whatever its own settings say: the
// field size, the blocks, the founders and the resources (its field and population are used).
extern const char* const kSnapshotFixedKeys[];
extern const int kSnapshotFixedKeyCount;
// True when key is one of kSnapshotFixedKeys.
bool IsSnapshotFixedKey(const std::string& key);

// Column names of the state slots in the vizuraz and individual_rows tables, in slot order.
extern const char* const kSnapshotStateColumns[kStateSlots];
// The application id in the file's header that marks a Vizuraz snapshot.
constexpr int kSnapshotApplicationId = 0x565A534E; // "VZSN"
