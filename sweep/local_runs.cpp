// local_runs.cpp: runs as vizuraz-batch child processes, some at a time, stopped cleanly on a signal.
#include "sweep/sweep.h"

#include <fcntl.h>    // O_WRONLY ...
#include <spawn.h>    // posix_spawn
#include <sys/wait.h> // waitpid
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime> // clock_gettime, nanosleep

// The environment handed to each vizuraz-batch child, so runs see the same variables as the sweep.
extern char** environ;

namespace {

// Signals asked the sweep to stop: 1 stop the children cleanly, 2 or more kill them.
volatile sig_atomic_t sStopSignals = 0;

// Counts stop signals rather than setting a flag, so that RunRuns can tell a first signal (pass on
// SIGINT) from later ones (SIGKILL).
void OnStop(int) { sStopSignals = sStopSignals + 1; }

// One run in progress.
struct Child {
    pid_t Pid;
    int Run;
    // Taken from Now() when the child starts; its wall time goes into the run's Seconds in
    // runs.tsv.
    double Start; // seconds
};

// Seconds of a steady clock.
double Now() {
    timespec t;
    // A monotonic clock, so that changing the system time cannot make the elapsed time or the
    // estimate jump.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// "1:05" or "1:02:05".
std::string Clock(double seconds) {
    // Rounds to whole seconds: 65.4 gives "1:05", and 3725.4 gives 3725, which is "1:02:05".
    long s = static_cast<long>(seconds + 0.5);
    char buf[32];
    if (s >= 3600)
        snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

// Starts one run; its pid, or -1 with *error.
pid_t StartRun(const Experiment& exp, const std::string& dir, const std::string& batch, const SweepRun& run,
               std::string* error) {
    std::string folder = dir + RunFolderName(run.Number);
    // Files from an earlier attempt are removed first, so a resumed run never mixes old and new
    // output.
    if (!ClearRunFolder(folder, error)) return -1;
    std::vector<std::string> words = BatchCommand(batch, dir, exp, run);
    std::vector<char*> argv;
    // argv points into words, so words must outlive the posix_spawn call below.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string log = dir + "logs/" + RunFolderName(run.Number) + ".log";

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child reads from /dev/null, and its stdout goes to a fresh log file each attempt; the
    // dup2 below sends stderr to the same log.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // NOTE: each child has its own process group, so that Ctrl-C on the terminal reaches only the
    // sweep, which passes one SIGINT on: a second one would end vizuraz-batch before its files are whole.
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    // The child starts with no signals blocked, and with SIGINT and SIGTERM at their default
    // actions whatever the sweep had.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so argv[0] must be the program's full path.
    int rc = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns an error number instead of setting errno.
    if (rc != 0) {
        *error = "cannot start \"" + batch + "\": " + strerror(rc);
        return -1;
    }
    return pid;
}

// The progress line on the terminal.
void ShowProgress(int finished, int failed, int total, double started, int doneThisTime, int left) {
    double elapsed = Now() - started;
    // Only runs finished in this call count, so runs done before a resume do not shrink the
    // estimate. With 600 s elapsed, 4 done and 6 left, this gives 900 s, "15:00".
    std::string eta = doneThisTime > 0 ? ", about " + Clock(elapsed / doneThisTime * left) + " left" : "";
    fprintf(stderr, "\r\033[Kvizuraz-sweep: %d of %d runs done, %d failed, %s elapsed%s", finished, total, failed,
            Clock(elapsed).c_str(), eta.c_str());
}

} // namespace

// Runs the runs not done yet, jobs at a time.
RunsOutcome RunRuns(const Experiment& exp, const std::string& folder, const std::vector<int>& runs, int jobs,
                    bool progress) {
    std::string dir = WithSlash(folder);
    std::string batch = ProgramFolder() + "vizuraz-batch";
    RunsOutcome out;
    std::vector<RunStatus> statuses = ReadRunStatuses(exp, dir);
    std::vector<int> todo;
    // Run numbers are 1-based, while statuses is indexed by run - 1.
    for (int r : runs)
        if (statuses[r - 1].Status == "done")
            out.Done++;
        else
            todo.push_back(r);

    struct sigaction sa, oldInt, oldTerm;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    // Reset before the handlers are installed, so a signal from an earlier call cannot stop this
    // one.
    sStopSignals = 0;
    sigaction(SIGINT, &sa, &oldInt);
    sigaction(SIGTERM, &sa, &oldTerm);

    std::vector<Child> active;
    size_t next = 0;
    int forwarded = 0, doneThisTime = 0;
    const int total = static_cast<int>(runs.size());
    double started = Now(), lastShown = -1;
    // A failed status write is only reported; the sweep goes on.
    auto record = [&](int run, const RunStatus& s) {
        std::string error;
        if (!WriteRunStatus(exp, dir, run, s, &error)) fprintf(stderr, "\nvizuraz-sweep: %s\n", error.c_str());
    };
    while (true) {
        // After a stop signal, no new children start; the loop only collects the ones running.
        while (sStopSignals == 0 && static_cast<int>(active.size()) < jobs && next < todo.size()) {
            const SweepRun& run = exp.Runs[todo[next++] - 1];
            record(run.Number, RunStatus{"running", "", ""});
            std::string error;
            pid_t pid = StartRun(exp, dir, batch, run, &error);
            if (pid < 0) {
                fprintf(stderr, "%svizuraz-sweep: run %d: %s\n", progress ? "\n" : "", run.Number, error.c_str());
                record(run.Number, RunStatus{"failed", "not started", ""});
                out.Failed++;
                out.FailedRuns.push_back(run.Number);
                continue;
            }
            active.push_back({pid, run.Number, Now()});
        }
        // The loop ends only when nothing is running and nothing more can start.
        if (active.empty()) break;
        // Pass a stop on to the children: SIGINT first (files completed), SIGKILL on a second signal.
        if (sStopSignals > forwarded) {
            forwarded = sStopSignals;
            for (const Child& c : active) kill(c.Pid, forwarded == 1 ? SIGINT : SIGKILL);
        }
        int status = 0;
        // Polling with WNOHANG keeps the loop free to pass signals on and to redraw the progress
        // line.
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid <= 0) {
            // Redraws at most every half second.
            if (progress && Now() - lastShown >= 0.5) {
                lastShown = Now();
                ShowProgress(out.Done + out.Failed, out.Failed, total, started, doneThisTime,
                             static_cast<int>(todo.size() - next + active.size()));
            }
            timespec pause{0, 50 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            continue;
        }
        size_t i = 0;
        while (i < active.size() && active[i].Pid != pid) i++;
        // A pid that is not one of the active children is ignored.
        if (i == active.size()) continue;
        Child c = active[i];
        active.erase(active.begin() + static_cast<long>(i));
        char seconds[32];
        snprintf(seconds, sizeof seconds, "%.1f", Now() - c.Start);
        // Failed unless the exit status shows otherwise.
        RunStatus s{"failed", "", seconds};
        if (WIFEXITED(status)) {
            int code = WEXITSTATUS(status);
            s.Exit = std::to_string(code);
            if (code == 0) s.Status = "done";
            // Exit code 130 counts as interrupted rather than failed.
            if (code == 130) s.Status = "interrupted";
        } else if (WIFSIGNALED(status)) {
            s.Exit = "signal " + std::to_string(WTERMSIG(status));
            // Death by a signal counts as interrupted only after the sweep passed on a stop;
            // otherwise it is a failure.
            if (forwarded > 0) s.Status = "interrupted";
        }
        record(c.Run, s);
        if (s.Status == "done") {
            out.Done++;
            doneThisTime++;
        } else if (s.Status == "interrupted") {
            out.Interrupted++;
        } else {
            out.Failed++;
            out.FailedRuns.push_back(c.Run);
        }
    }
    if (progress) {
        // The final line, with nothing left.
        ShowProgress(out.Done + out.Failed, out.Failed, total, started, doneThisTime, 0);
        fputc('\n', stderr);
    }
    out.Stopped = sStopSignals > 0;
    // The earlier handlers come back only after every child has been reaped.
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return out;
}

// The summary on stderr; 0, 1 or 130.
int ReportOutcome(const RunsOutcome& o, const std::string& folder) {
    std::string dir = WithSlash(folder);
    fprintf(stderr, "vizuraz-sweep: %d runs done, %d failed, %d interrupted\n", o.Done, o.Failed, o.Interrupted);
    for (int r : o.FailedRuns)
        fprintf(stderr, "vizuraz-sweep: run %d failed; see %slogs/%s.log\n", r, dir.c_str(), RunFolderName(r).c_str());
    // A stop takes precedence over failures, so 130 tells the caller the sweep can resume.
    if (o.Stopped) {
        fprintf(stderr, "vizuraz-sweep: stopped; the same command again resumes the sweep\n");
        return 130;
    }
    return o.Failed > 0 || o.Interrupted > 0 ? 1 : 0;
}
