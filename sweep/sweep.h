// sweep.h: experiments of many vizuraz-batch runs: the experiment file, run seeds, the sweep
// folder, local and cluster runs, the table and the summary charts.
#pragma once

#include "charts/charts.h" // Chart

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// The experiment file (experiment.cpp, run_checks.cpp)
// ---------------------------------------------------------------------------

// One run of an experiment: its number, seed, repetition and settings.
struct SweepRun {
    int Number = 0;     // 1-based, in the order the file lists combinations and repetitions
    unsigned Seed = 0;  // from SweepRunSeed, what vizuraz-batch --seed takes
    int Repetition = 0; // 1..repetitions
    int Combination = 0; // 0-based index of its combination of settings over the whole file
    std::vector<std::pair<std::string, std::string>> Settings; // KEY, VALUE as typed into the window
    std::vector<std::string> Varied; // the run's stored value of each of the experiment's varied keys
};

// An experiment read from its TOML file: its runs, expanded and checked.
struct Experiment {
    std::string Path;                // the file as named on the command line
    std::string Text;                // its bytes, copied into the sweep folder unchanged
    std::string Name;                // stem of every run's files
    uint64_t Seed = 0;               // the experiment's seed
    int Repetitions = 1;             // runs per combination
    std::string StartFrom;           // snapshot every run begins with (absolute name), or ""
    std::vector<std::string> VariedKeys; // every key any [vary] table lists, in file order
    std::vector<SweepRun> Runs;
    int Combinations = 0;            // number of distinct combinations
};

// Reads and checks the experiment in text (name is how it is called in messages: its path).
// Every run's settings pass the settings rows' checks, or false with *error naming the file,
// the key or run, and the reason.
bool ParseExperiment(const std::string& text, const std::string& name, Experiment* out, std::string* error);
// Reads and checks the experiment file at path.
bool ReadExperiment(const std::string& path, Experiment* out, std::string* error);
// Checks one run's settings with the settings rows, as the settings window would; false with
// *error the row's message. On success fills run.Varied from the stored values of varied.
bool CheckRunSettings(SweepRun& run, const std::vector<std::string>& varied, std::string* error);

// The seed of run number run (1-based): the upper 32 bits of the run-th output of a SplitMix64
// generator started at the experiment's seed. Every run's seed depends only on these two numbers.
unsigned SweepRunSeed(uint64_t experimentSeed, int run);

// ---------------------------------------------------------------------------
// The sweep folder (sweep_folder.cpp)
// ---------------------------------------------------------------------------

// What became of one run, as runs.tsv records it.
struct RunStatus {
    std::string Status = "pending"; // pending, running, done, failed, interrupted
    std::string Exit;               // exit status, "signal N", or "" when not run
    std::string Seconds;            // wall time of the last attempt, or ""
};

// "run-0001": the folder of run number run inside the sweep folder.
std::string RunFolderName(int run);
// dir with one "/" at its end.
std::string WithSlash(const std::string& dir);
// Makes dir ready for exp: a new folder gets experiment.toml, runs.tsv and logs/; a folder of the
// same experiment is kept as it is (to resume). A folder that holds another experiment, or other
// files, is refused with *error.
bool PrepareSweepFolder(const Experiment& exp, const std::string& dir, std::string* error);
// The status of every run from dir/runs.tsv (index run-1); runs it does not list are pending.
std::vector<RunStatus> ReadRunStatuses(const Experiment& exp, const std::string& dir);
// Records the status of one run in dir/runs.tsv, under a lock so that several processes may.
bool WriteRunStatus(const Experiment& exp, const std::string& dir, int run, const RunStatus& status,
                    std::string* error);
// Removes the files an earlier attempt of a run left in its folder; false when it cannot.
bool ClearRunFolder(const std::string& folder, std::string* error);
// The folder that holds the running program, ending in "/".
std::string ProgramFolder();

// ---------------------------------------------------------------------------
// Running the runs (batch_command.cpp, local_runs.cpp)
// ---------------------------------------------------------------------------

// The vizuraz-batch command of one run: program path, options and KEY=VALUE settings.
std::vector<std::string> BatchCommand(const std::string& batch, const std::string& dir, const Experiment& exp,
                                      const SweepRun& run);
// text quoted for a POSIX shell when it needs it.
std::string ShellQuoted(const std::string& text);
// The command as one shell line.
std::string ShellLine(const std::vector<std::string>& words);

// What a set of runs came to.
struct RunsOutcome {
    int Done = 0, Failed = 0, Interrupted = 0;
    std::vector<int> FailedRuns; // run numbers
    bool Stopped = false;        // a signal asked the sweep to stop
};

// Runs the runs of exp numbered in runs that are not done yet, jobs at a time, each as a
// vizuraz-batch child with its output in dir/logs/run-NNNN.log. progress draws a progress line on
// stderr. SIGINT and SIGTERM stop the children (their files completed) and start no more.
RunsOutcome RunRuns(const Experiment& exp, const std::string& dir, const std::vector<int>& runs, int jobs,
                    bool progress);
// Prints the summary of outcome on stderr; returns 0, 1 (a run failed) or 130 (stopped).
int ReportOutcome(const RunsOutcome& outcome, const std::string& dir);

// ---------------------------------------------------------------------------
// Results (results_table.cpp, summary_charts.cpp)
// ---------------------------------------------------------------------------

// A CSV field per RFC 4180: quoted when it holds a comma, quote or line end.
std::string CsvField(const std::string& text);
// The shortest text that reads back as v ("" for NaN), "." decimals whatever the locale.
std::string NumberText(double v);
// Writes dir/table.csv from the runs' population data files; runs without one are named in
// *missing. False with *error when the table cannot be written.
bool WriteResultsTable(const Experiment& exp, const std::string& dir, std::vector<int>* missing,
                       std::string* error);
// Draws dir/charts/: mean N and mean high-allele frequencies per combination with their 95 %
// intervals, PNG and SVG; adds each file to written.
bool WriteSummaryCharts(const Experiment& exp, const std::string& dir, std::vector<std::string>* written,
                        std::string* error);
// The summary charts of the sweep in dir, from the population data its runs have written so far:
// N, and the high-allele frequency of each trait, one mean line and band per combination. False
// when no run has data yet.
bool SummaryCharts(const Experiment& exp, const std::string& dir, Chart* population, Chart* alleles);
// The two-sided 95 % Student t quantile for df degrees of freedom (df >= 1).
double StudentT95(int df);
// Mean of the finite values and the half width of the 95 % interval of that mean (t quantile
// times the standard error); the half width is NaN with fewer than two values, both with none.
void MeanInterval(const std::vector<double>& values, double* mean, double* half);
// Collects dir: the table and the charts. Prints what is missing; 0, or 1 when runs lack data
// or a file could not be written.
int CollectSweep(const Experiment& exp, const std::string& dir, bool quiet);

// ---------------------------------------------------------------------------
// Slurm (slurm_script.cpp)
// ---------------------------------------------------------------------------

// The text of dir/sweep.sbatch: an array job of tasks of runsPerTask runs each.
std::string SlurmScript(const Experiment& exp, const std::string& dir, const std::string& sweepProgram,
                        int runsPerTask);
// Array tasks needed for exp with runsPerTask runs each.
int SlurmTasks(const Experiment& exp, int runsPerTask);
// Runs per task when the user gives none: one, or as many as keep the array within 1000 tasks.
int DefaultRunsPerTask(const Experiment& exp);
