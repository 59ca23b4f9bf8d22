// sweep_main.cpp: vizuraz-sweep, experiments of many vizuraz-batch runs on this machine's cores,
// on a Slurm cluster or through any scheduler that takes command lines.
#include "model/model.h" // InitGlobals, ReadData
#include "run/command_line.h"
#include "sweep/sweep.h"

#include <spawn.h>    // posix_spawnp, for sbatch
#include <sys/wait.h> // waitpid
#include <unistd.h>   // isatty, getcwd

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Passed to posix_spawnp so that sbatch starts with the same environment as this program.
extern char** environ;

namespace {

const char* const kDescription =
    "Runs an experiment: every combination of the settings an experiment file varies, each repeated\n"
    "with its own seed, as vizuraz-batch runs, and gathers their data in one table and summary charts.";
const char* const kFooter =
    "The experiment file (TOML):\n"
    "  name = \"mate-choice\"   # stem of every run's files\n"
    "  seed = 2026            # the experiment's seed; each run's seed is derived from it\n"
    "  repetitions = 5        # runs per combination\n"
    "  [settings]             # the same in every run: settings keys, values as typed in the window\n"
    "  fSimEnd = 500\n"
    "  [vary]                 # every combination of these lists is run\n"
    "  bMateRed = [0, 1]\n"
    "  nVizuraz = [100, 200]\n"
    "Several [[set]] tables, each with its own settings and vary, join runs that are not crossed.\n"
    "Run N's seed: the upper 32 bits of the N-th output of SplitMix64 started at the experiment's seed.\n"
    "Exit status: 0 done; 1 a run failed or lacks data; 2 bad arguments or experiment file; 130 stopped.";

// path made absolute against the current folder, so that commands and scripts work from anywhere.
std::string Absolute(const std::string& path) {
    // A path beginning with "/" is already absolute. When getcwd fails, the relative path is
    // returned unchanged.
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

// Reads the experiment; prints why not and returns false.
bool Load(const std::string& path, Experiment* exp) {
    std::string error;
    if (ReadExperiment(path, exp, &error)) return true;
    fprintf(stderr, "vizuraz-sweep: %s\n", error.c_str());
    return false;
}

// Reads the experiment and makes its folder ready; 0, or the exit status.
int LoadAndPrepare(const std::string& file, const std::string& out, Experiment* exp) {
    // Both an unreadable experiment and a folder that cannot be prepared give 2, the status the
    // help footer gives for a bad experiment file.
    if (!Load(file, exp)) return 2;
    std::string error;
    if (!PrepareSweepFolder(*exp, out, &error)) {
        fprintf(stderr, "vizuraz-sweep: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

// Every run number of exp.
std::vector<int> AllRuns(const Experiment& exp) {
    std::vector<int> runs;
    for (const SweepRun& r : exp.Runs) runs.push_back(r.Number);
    return runs;
}

// The status of a sweep from its runs.tsv after a cluster ran it: 0 all done, else 1.
int ReportStatuses(const Experiment& exp, const std::string& dir) {
    // Only "done" and "interrupted" are told apart. Any other status, including one that no task
    // ever recorded, counts as failed. Index i is run i+1 because ReadRunStatuses stores run N at
    // N-1.
    RunsOutcome o;
    std::vector<RunStatus> statuses = ReadRunStatuses(exp, dir);
    for (size_t i = 0; i < statuses.size(); i++) {
        if (statuses[i].Status == "done") {
            o.Done++;
        } else if (statuses[i].Status == "interrupted") {
            o.Interrupted++;
        } else {
            o.Failed++;
            o.FailedRuns.push_back(static_cast<int>(i) + 1);
        }
    }
    return ReportOutcome(o, dir);
}

// Runs sbatch on the script; its exit status (127 when it cannot be started).
int Submit(const std::string& script, const std::vector<std::string>& extra, bool wait) {
    // The order is sbatch, the extra options, --wait, then the script. sbatch hands arguments
    // after the script to the script itself, so every option must come first.
    std::vector<std::string> words = {"sbatch"};
    words.insert(words.end(), extra.begin(), extra.end());
    if (wait) words.push_back("--wait");
    words.push_back(script);
    std::vector<char*> argv;
    // The pointers point into words, which must outlive the spawn. The trailing nullptr ends the
    // argument list as posix_spawnp requires.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    int rc = posix_spawnp(&pid, "sbatch", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        fprintf(stderr, "vizuraz-sweep: cannot start sbatch: %s\n", strerror(rc));
        return 127;
    }
    int status = 0;
    // The wait is retried when a signal interrupts it. A signal-killed sbatch gives 128 plus the
    // signal number; SIGTERM (15) gives 143.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Splits text at blanks: the extra sbatch arguments.
std::vector<std::string> Words(const std::string& text) {
    // The appended blank flushes the last word. For example, "--partition=short  --time=10" gives
    // two words. Quotes are not interpreted, so a quoted value containing a blank splits.
    std::vector<std::string> words;
    std::string w;
    for (char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return words;
}

} // namespace

int main(int argc, char** argv) {
    InitGlobals();
    ReadData();
    CLI::App app("", "vizuraz-sweep");
    SetUpCommandLine(app, kDescription, kFooter);
    app.require_subcommand(1);
    std::string file, out, extraSbatch;
    // sysconf can return -1, so the default is at least 1.
    int jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (jobs < 1) jobs = 1;
    int runsPerTask = 0, task = 0;
    bool submit = false, wait = false, quiet = false;

    // run, commands and slurm all bind FILE and --out to the same variables. That works because
    // require_subcommand(1) lets only one of them be parsed.
    auto needs = [](CLI::App* sub, std::string* f, std::string* o) {
        sub->add_option("FILE", *f, "the experiment file (TOML)")->required()->check(CLI::ExistingFile);
        sub->add_option("--out", *o, "the sweep folder: created, or resumed when it holds the same experiment")
            ->type_name("DIR")->required();
    };
    CLI::App* run = app.add_subcommand("run", "run every run on this machine, then collect");
    needs(run, &file, &out);
    run->add_option("--jobs", jobs, "runs at a time (default: the number of cores)")->type_name("N")
        ->check(CLI::Range(1, 1024));
    run->add_flag("--quiet", quiet, "print nothing but errors and the summary");
    CLI::App* commands = app.add_subcommand("commands", "print one vizuraz-batch command line per run, for GNU parallel");
    needs(commands, &file, &out);
    CLI::App* collect = app.add_subcommand("collect", "write DIR/table.csv and the charts in DIR/charts/");
    collect->add_option("DIR", out, "the sweep folder")->required()->check(CLI::ExistingDirectory);
    collect->add_flag("--quiet", quiet, "print nothing but errors");
    CLI::App* slurm = app.add_subcommand("slurm", "write DIR/sweep.sbatch, a Slurm array job; submit it if asked");
    needs(slurm, &file, &out);
    slurm->add_option("--runs-per-task", runsPerTask, "runs each array task does, one after another")
        ->type_name("K")->check(CLI::Range(1, 1000000));
    slurm->add_flag("--submit", submit, "submit the script with sbatch");
    slurm->add_flag("--wait", wait, "submit, wait for the job to end, then collect");
    slurm->add_option("--sbatch", extraSbatch, "more sbatch options when submitting, e.g. \"--partition=short\"")
        ->type_name("ARGS");
    CLI::App* runTask = app.add_subcommand("run-task", "run array task I of a sweep (what sweep.sbatch calls)");
    runTask->add_option("DIR", out, "the sweep folder")->required()->check(CLI::ExistingDirectory);
    runTask->add_option("I", task, "the task's number, from 1")->required()->check(CLI::Range(1, 1 << 30));
    runTask->add_option("--runs-per-task", runsPerTask, "runs each task does")->type_name("K")
        ->check(CLI::Range(1, 1000000));
    // A negative result means parsing succeeded and the program continues. Any other value, such
    // as after help or an error, is the exit status.
    int status = ParseCommandLine(app, argc, argv);
    if (status >= 0) return status;

    // The slash comes first so that names like out + "experiment.toml" join correctly. The
    // absolute form lets commands and scripts run from any folder.
    out = Absolute(WithSlash(out));
    Experiment exp;
    // run, commands and slurm read FILE and prepare the folder. collect and run-task reload the
    // copy that PrepareSweepFolder kept as experiment.toml in the sweep folder.
    if (*run || *commands || *slurm) {
        status = LoadAndPrepare(file, out, &exp);
        if (status != 0) return status;
    } else if (!Load(out + "experiment.toml", &exp)) {
        return 2;
    }
    std::string sweepProgram = ProgramFolder() + "vizuraz-sweep";

    if (*run) {
        // Progress is shown only when it is not quieted and stderr is a terminal.
        RunsOutcome o = RunRuns(exp, out, AllRuns(exp), jobs, !quiet && isatty(STDERR_FILENO));
        status = ReportOutcome(o, out);
        // A stopped sweep is not collected; its outcome status is returned as it is.
        if (o.Stopped) return status;
        int collected = CollectSweep(exp, out, quiet);
        // A failed run's status takes precedence over the collection's.
        return status != 0 ? status : collected;
    }
    if (*commands) {
        for (const SweepRun& r : exp.Runs) printf("%s\n", ShellLine(BatchCommand(ProgramFolder() + "vizuraz-batch", out, exp, r)).c_str());
        return 0;
    }
    if (*collect) return CollectSweep(exp, out, quiet);
    if (*runTask) {
        int k = runsPerTask > 0 ? runsPerTask : DefaultRunsPerTask(exp);
        std::vector<int> runs;
        for (long r = static_cast<long>(task - 1) * k + 1; r <= static_cast<long>(task) * k && r <= static_cast<long>(exp.Runs.size()); r++)
            runs.push_back(static_cast<int>(r));
        if (runs.empty()) {
            fprintf(stderr, "vizuraz-sweep: the sweep has no task %d of %d runs\n", task, k);
            return 2;
        }
        // An array task does its runs one after another, without progress output.
        return ReportOutcome(RunRuns(exp, out, runs, 1, false), out);
    }
    // slurm
    int k = runsPerTask > 0 ? runsPerTask : DefaultRunsPerTask(exp);
    std::string script = out + "sweep.sbatch", error;
    FILE* f = fopen(script.c_str(), "wb");
    std::string text = SlurmScript(exp, out, sweepProgram, k);
    // The null check comes first so that fwrite and fclose are never given a null file.
    if (f == nullptr || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
        fprintf(stderr, "vizuraz-sweep: cannot write \"%s\": %s\n", script.c_str(), strerror(errno));
        return 2;
    }
    printf("wrote %s: %d array tasks of up to %d runs\n", script.c_str(), SlurmTasks(exp, k), k);
    if (!submit && !wait) return 0;
    // When stdout is a pipe or file it is buffered, so without this flush the "wrote" line could
    // appear after sbatch's output.
    fflush(stdout); // our lines before sbatch's
    int rc = Submit(script, Words(extraSbatch), wait);
    // With --wait, a nonzero sbatch status is not reported here. The statuses in runs.tsv decide
    // the result instead.
    if (rc != 0 && !wait) {
        fprintf(stderr, "vizuraz-sweep: sbatch failed (status %d)\n", rc);
        return 1;
    }
    if (!wait) return 0;
    // The outcome is taken from runs.tsv, which the array tasks updated, and the charts and table
    // are then always collected, not quieted.
    status = ReportStatuses(exp, out);
    int collected = CollectSweep(exp, out, false);
    return status != 0 ? status : collected;
}
