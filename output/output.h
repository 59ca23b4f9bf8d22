// output.h: the output file set, the population data store and the individual data rows.
#pragma once

#include "model/model.h"

#include <cstdio> // FILE
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// File set and run information file (file_set.cpp, info_file.cpp)
// ---------------------------------------------------------------------------

extern char gFilePath[256];    // folder of every output file, ending in "/"; per program
extern char gTexFilePath[256]; // folder of the texture files, ending in "/"; per program
extern char gEndChar[4];       // line terminator of every output file: carriage return; per program
extern FILE* gIndividualFiles[8]; // individual data file of replicates 1..8, open for appending; per run

// Opens the output file set: the information file, a cleared population store, and the
// individual data files with their header lines.
void SetFiles();
// Completes the output file set: stop line, population files, individual files closed; frees the grid.
void CloseFiles();
// Writes the run information file's start date and settings lines.
void OutputInfoStart();
// Appends the stop date line to the run information file.
void OutputInfoEnd();

// Full path of an output file: gFilePath + gFile + suffix.
std::string OutputFileName(const char* suffix);
// Creates (replacing) an output file for writing; warns on standard error and returns null on failure.
FILE* CreateOutputFile(const char* suffix);
// Writes a real as "%g" does, but a not-a-number always as "nan"; then the tab when tab is true.
void WriteReal(FILE* f, double v, bool tab);

// ---------------------------------------------------------------------------
// Population data store and files (population_data.cpp)
// ---------------------------------------------------------------------------

constexpr int kPopulationColumns = 34; // 23 allele frequencies, N, 10 indices

// Rows of the store, one vector per replicate: slot s column c at s * 34 + c; per run.
// NOTE: starts at 250 slots and grows, so long runs with a short output step lose nothing.
extern std::vector<double> gItem[8];
extern std::vector<double> gItem2; // coefficient of variation per slot and column; per run
extern int gCStart;                // first slot written to the population files; per program
extern int gCEnd;                  // last slot written to the population files; per run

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

// ---------------------------------------------------------------------------
// Individual data files (individual_data.cpp)
// ---------------------------------------------------------------------------

// Writes v's individual-data row (cause of death already set) to its replicate's file.
void OutputVibbetData(Vibbet& v);
// The word written for a cause of death ("End_of_Sim", ... "Unknown").
const char* CauseOfDeathWord(double cause);
