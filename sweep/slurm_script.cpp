// slurm_script.cpp: sweep.sbatch, a Slurm array job whose tasks run the sweep's runs in groups.
#include "sweep/sweep.h"

namespace {

// Array tasks Slurm takes by default (MaxArraySize 1001 allows indices up to 1000).
const int kMaxTasks = 1000;

// A value on an #SBATCH line: in double quotes when it holds blanks or quotes.
std::string SbatchValue(const std::string& text) {
    if (text.find_first_of(" \t\"'\\") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

// Array tasks needed for exp with runsPerTask runs each.
int SlurmTasks(const Experiment& exp, int runsPerTask) {
    int runs = static_cast<int>(exp.Runs.size());
    return (runs + runsPerTask - 1) / runsPerTask;
}

// One run per task, unless that would pass the scheduler's usual array limit.
int DefaultRunsPerTask(const Experiment& exp) {
    int runs = static_cast<int>(exp.Runs.size());
    return runs <= kMaxTasks ? 1 : (runs + kMaxTasks - 1) / kMaxTasks;
}

// The array job: programs and folders by absolute path, Slurm's own logs in dir/logs/.
std::string SlurmScript(const Experiment& exp, const std::string& folder, const std::string& sweepProgram,
                        int runsPerTask) {
    std::string dir = WithSlash(folder);
    int tasks = SlurmTasks(exp, runsPerTask);
    std::string text = "#!/bin/sh\n";
    text += "# Vizuraz sweep \"" + exp.Name + "\": " + std::to_string(exp.Runs.size()) + " runs in " +
            std::to_string(tasks) + " array tasks of up to " + std::to_string(runsPerTask) + " runs.\n";
    text += "# Submit with: sbatch " + ShellQuoted(dir + "sweep.sbatch") + "; then: " +
            ShellLine({sweepProgram, "collect", dir}) + "\n";
    text += "#SBATCH --job-name=" + SbatchValue("vizuraz-" + exp.Name) + "\n";
    text += "#SBATCH --array=1-" + std::to_string(tasks) + "\n";
    text += "#SBATCH --ntasks=1\n";
    text += "#SBATCH --cpus-per-task=1\n";
    text += "#SBATCH --output=" + SbatchValue(dir + "logs/slurm-%A_%a.out") + "\n";
    text += "exec " + ShellLine({sweepProgram, "run-task", dir}) + " \"$SLURM_ARRAY_TASK_ID\" --runs-per-task " +
            std::to_string(runsPerTask) + "\n";
    return text;
}
