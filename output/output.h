// output.h: the output file set, the population data store and the individual data rows.
#pragma once

#include "model/model.h"

#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Checked output files (checked_file.cpp)
// ---------------------------------------------------------------------------

// An output file whose every write is checked. Text gathers in Buffer and reaches the system in
// whole lines; the first failure is reported once, naming the file and the system's reason, and
// nothing more is written to it.
struct OutputFile {
    int Fd = -1;           // open file, or -1
    std::string Name;      // the file's path as the user knows it, for messages
    std::string Buffer;    // whole lines not yet handed to the system
    bool Failed = false;   // a create, write or close failed (and was reported)
    std::string Target;    // file a replacement goes over (BeginReplace), else empty
    std::string TempName;  // temporary file of a replacement in progress, else empty
};

// Reports that action ("create", "write" ...) failed on the file name, once per file per run.
void ReportOutputFailure(const std::string& name, const char* action, int err);
// Reports that the file name could not be written, with a message of its own, once per file.
void ReportOutputMessage(const std::string& name, const std::string& message);
// True when some output file of this run failed: its data on disk is incomplete.
bool OutputFilesIncomplete();
// The reports of this run's failed files, one line each ("cannot write "...": reason").
const std::vector<std::string>& OutputFailureMessages();
// Forgets the failures of an earlier run.
void ClearOutputFailures();
// Creates (replacing) path for writing into f; false (reported) when it cannot.
bool CreateOutput(OutputFile& f, const std::string& path);
// Opens path for appending into f; false (reported) when it cannot.
bool AppendOutput(OutputFile& f, const std::string& path);
// Adds text to f.
void Put(OutputFile& f, const char* text);
// Adds printf-formatted text to f.
void Printf(OutputFile& f, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Adds a real as "%g" does, but a not-a-number always as "nan"; then the tab when tab is true.
void PutReal(OutputFile& f, double v, bool tab);
// Ends a line with the line terminator; hands the lines to the system once enough have gathered.
void EndLine(OutputFile& f);
// Hands every gathered line to the system; false (reported) when a write fails.
bool FlushOutput(OutputFile& f);
// Writes what is left and closes f; false when any write or the close failed.
bool CloseOutput(OutputFile& f);
// Starts replacing the whole file path by way of a temporary file beside it; a path that is not a
// regular file is written directly, or, with whenRegularOnly, left alone (false).
bool BeginReplace(OutputFile& f, const std::string& path, bool whenRegularOnly);
// Completes a replacement: temporary file written, synced and renamed over the file.
bool CommitReplace(OutputFile& f);
// Creates a new temporary file beside path (path + ".XXXXXX", set in *temp), as readable as the
// user's other files (mkstemp's are private); its descriptor, or -1 with errno set.
int CreateTempBeside(const std::string& path, std::string* temp);
// Makes sure folder (ending in "/") can take files: creates, writes and removes a probe file;
// false with *reason set to the system's reason when it cannot.
bool ProbeOutputFolder(const std::string& folder, std::string* reason);
// Names (without the folder) of the files in folder ("" the current one) that a run of stem writes
// and that are there already, sorted; empty when there are none or the folder cannot be read.
std::vector<std::string> ExistingRunFiles(const std::string& folder, const std::string& stem);

// ---------------------------------------------------------------------------
// File set and run information file (file_set.cpp, info_file.cpp)
// ---------------------------------------------------------------------------

extern char gFilePath[256];    // folder of every output file, ending in "/"; per program
extern char gTexFilePath[256]; // folder of the texture files, ending in "/"; per program
extern char gEndChar[4];       // line terminator of every output file: carriage return; per program
extern OutputFile gIndividualFiles[8]; // individual data file of replicates 1..8, open for appending; per run
// 1: the files on disk follow the run (individual rows at every output time, population files
// every two seconds); 0: written at the end only, for measuring what following costs; per program.
extern int gPeriodicSaves;

// Opens the output file set: the information file, a cleared population store, and the
// individual data files with their header lines, which from now on get the departing Vizuraz.
void SetFiles();
// Completes the output file set: stop line, population files, individual files closed.
void CloseFiles();
// Writes the run information file's start date and settings lines.
void OutputInfoStart();
// Appends the stop date line to the run information file.
void OutputInfoEnd();

// Full path of an output file: gFilePath + gFile + suffix.
std::string OutputFileName(const char* suffix);
// At every output time: the individual files get their rows so far, and the population files are
// rewritten when a save is due (at most every two seconds of wall time).
void SaveRecordedData();
// Writes "STEM Settings.txt" (every setting and the seed, see SettingsFileText) whatever the
// file switches say, and "start_from=PATH" when startFrom is not empty (a run started from that
// snapshot); false (reported) when it cannot.
bool OutputSettingsFile(unsigned seed, const std::string& startFrom = "");

// ---------------------------------------------------------------------------
// Population data store and files (population_data.cpp)
// ---------------------------------------------------------------------------

// Rows of the store, one vector per replicate: slot s column c at s * 34 + c; per run.
// NOTE: starts at 250 slots and grows, so long runs with a short output step lose nothing.
extern std::vector<double> gItem[8];
extern std::vector<double> gItem2; // coefficient of variation per slot and column; per run
extern int gCStart;                // first slot written to the population files; per run
extern int gCEnd;                  // last slot written to the population files; per run
// Furthest slot each replicate stored, -1 before its first row; slots beyond it are written as
// empty cells; per run.
extern int gSlotReached[8];

// Empties the store and makes room for every output time the settings can reach.
void ClearPopulationStore();
// Value stored for replicate r (1..8), slot s, column c; 0 for a slot never reached.
double StoredValue(int r, int s, int c);
// Computes the founding population's statistics and stores them as the clock-0 row.
void WriteFirstPopulation();
// Stores the statistics of the current output time as the row of its slot.
void WriteData();
// Writes the population data file and the CV file from the store (whichever are wanted).
void ParseData();
// Copies the rows recorded so far: replicate r's slots 0..reached[r-1] in rows[r-1], and the
// first slot the files show.
void CopyPopulationStore(std::vector<double> rows[8], int reached[8], int* start);
// Puts back rows copied by CopyPopulationStore (a resumed run's files show them again).
void RestorePopulationStore(const std::vector<double> rows[8], const int reached[8], int start);
// Rewrites the population files with the rows recorded so far when the last save is two seconds
// old (longer for files so large that their saves would cost more than about 2 % of the run),
// each by way of a synced temporary file, so that the files on disk are always whole.
void SavePopulationFilesIfDue();

// ---------------------------------------------------------------------------
// Individual data files (individual_data.cpp)
// ---------------------------------------------------------------------------

// One individual-data row as it was written: replicate, clock and the state slots.
struct RecordedRow {
    int Rep;                    // replicate 1..8
    double Clock;               // clock time the row was written
    double State[kStateSlots];  // the individual's slots, PosX and PosY filled
};

// Every row written this run, kept only while gKeepRecordedRows is set, so that a snapshot can
// carry them; per run.
extern std::vector<RecordedRow> gRecordedRows;
extern bool gKeepRecordedRows; // set by the programs that may write snapshots; per program

// Writes v's individual-data row (cause of death already set) to its replicate's file.
void OutputVibbetData(const Vibbet& v);
// Writes v's row when the individual files are on and v reached the fitness cutoff; SetFiles
// makes it the model's departure hook.
void RecordIndividual(const Vibbet& v);
// Writes the rows of gRecordedRows to their replicates' files again, in order: a resumed run's
// files begin with the rows its snapshot carried.
void RewriteRecordedRows();
// The word written for a cause of death ("End_of_Sim", ... "Unknown").
const char* CauseOfDeathWord(double cause);
