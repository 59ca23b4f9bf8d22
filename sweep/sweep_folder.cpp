// sweep_folder.cpp: the sweep folder: experiment.toml, runs.tsv, run-NNNN/ and logs/.
#include "sweep/sweep.h"
#include "run/folders.h" // MakeFolders

#include <dirent.h>   // opendir, readdir
#include <fcntl.h>    // open
#include <sys/file.h> // flock
#include <sys/stat.h> // mkdir, stat
#include <unistd.h>   // readlink, fsync, unlink

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The whole file at path; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string* text) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    text->clear();
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
    bool ok = ferror(f) == 0;
    fclose(f);
    return ok;
}

// Replaces path with text by way of a synced temporary file, so that a reader or a crash never
// sees half a file.
bool ReplaceWhole(const std::string& path, const std::string& text, std::string* error) {
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    int saved = errno;
    if (fd >= 0) {
        if (ok && fsync(fd) != 0) ok = false, saved = errno;
        if (close(fd) != 0 && ok) ok = false, saved = errno;
    }
    if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false, saved = errno;
    if (!ok) {
        unlink(tmp.c_str());
        *error = "cannot write \"" + path + "\": " + strerror(saved);
    }
    return ok;
}

// The text of runs.tsv for statuses.
std::string RunsTable(const Experiment& exp, const std::vector<RunStatus>& statuses) {
    std::string text = "run\tseed\trepetition\tstatus\texit\tseconds";
    for (const std::string& key : exp.VariedKeys) text += "\t" + key;
    text += "\n";
    for (const SweepRun& run : exp.Runs) {
        const RunStatus& s = statuses[run.Number - 1];
        text += std::to_string(run.Number) + "\t" + std::to_string(run.Seed) + "\t" + std::to_string(run.Repetition) +
                "\t" + s.Status + "\t" + s.Exit + "\t" + s.Seconds;
        for (const std::string& v : run.Varied) text += "\t" + v;
        text += "\n";
    }
    return text;
}

// Names of the entries of dir other than "." and ".."; false when it cannot be read.
bool FolderEntries(const std::string& dir, std::vector<std::string>* names) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names->push_back(e->d_name);
    closedir(d);
    return true;
}

} // namespace

// "run-0001".
std::string RunFolderName(int run) {
    char name[32];
    snprintf(name, sizeof name, "run-%04d", run);
    return name;
}

// dir with one "/" at its end.
std::string WithSlash(const std::string& dir) { return dir.empty() || dir.back() != '/' ? dir + "/" : dir; }

// Makes dir ready for exp, or keeps the folder of an earlier attempt at the same experiment.
bool PrepareSweepFolder(const Experiment& exp, const std::string& folder, std::string* error) {
    std::string dir = WithSlash(folder);
    std::string kept;
    if (ReadWhole(dir + "experiment.toml", &kept)) {
        if (kept != exp.Text) {
            *error = "\"" + dir + "\" holds another experiment: its experiment.toml differs from \"" + exp.Path +
                     "\"; give another --out folder";
            return false;
        }
    } else {
        std::vector<std::string> names;
        if (FolderEntries(dir, &names) && !names.empty()) {
            *error = "\"" + dir + "\" is not empty and holds no experiment.toml; give a new or empty --out folder";
            return false;
        }
        if (!MakeFolders(dir)) {
            *error = "cannot make folder \"" + dir + "\": " + strerror(errno);
            return false;
        }
        if (!ReplaceWhole(dir + "experiment.toml", exp.Text, error)) return false;
    }
    if (!MakeFolders(dir + "logs")) {
        *error = "cannot make folder \"" + dir + "logs\": " + strerror(errno);
        return false;
    }
    struct stat st;
    if (stat((dir + "runs.tsv").c_str(), &st) != 0)
        return ReplaceWhole(dir + "runs.tsv", RunsTable(exp, std::vector<RunStatus>(exp.Runs.size())), error);
    return true;
}

// The status of every run from dir/runs.tsv; runs it does not list are pending.
std::vector<RunStatus> ReadRunStatuses(const Experiment& exp, const std::string& folder) {
    std::vector<RunStatus> statuses(exp.Runs.size());
    std::string text;
    if (!ReadWhole(WithSlash(folder) + "runs.tsv", &text)) return statuses;
    size_t pos = text.find('\n'); // the heading
    while (pos != std::string::npos && pos + 1 < text.size()) {
        size_t end = text.find('\n', pos + 1);
        std::string line = text.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        pos = end;
        std::vector<std::string> f;
        size_t a = 0;
        for (size_t b; (b = line.find('\t', a)) != std::string::npos; a = b + 1) f.push_back(line.substr(a, b - a));
        f.push_back(line.substr(a));
        if (f.size() < 6) continue;
        int run = atoi(f[0].c_str());
        if (run < 1 || run > static_cast<int>(statuses.size())) continue;
        statuses[run - 1] = RunStatus{f[3], f[4], f[5]};
    }
    return statuses;
}

// Records one run's status in dir/runs.tsv; the lock keeps array tasks from losing each other's.
bool WriteRunStatus(const Experiment& exp, const std::string& folder, int run, const RunStatus& status,
                    std::string* error) {
    std::string dir = WithSlash(folder);
    std::string lockPath = dir + "logs/runs.lock";
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT, 0666);
    if (lock < 0) {
        *error = "cannot open \"" + lockPath + "\": " + strerror(errno);
        return false;
    }
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::vector<RunStatus> statuses = ReadRunStatuses(exp, dir);
    statuses[run - 1] = status;
    bool ok = ReplaceWhole(dir + "runs.tsv", RunsTable(exp, statuses), error);
    close(lock); // releases the lock
    return ok;
}

// Removes the files an earlier attempt left in a run's folder.
bool ClearRunFolder(const std::string& folder, std::string* error) {
    std::vector<std::string> names;
    if (!FolderEntries(folder, &names)) return true; // not there yet
    for (const std::string& name : names) {
        std::string path = WithSlash(folder) + name;
        if (unlink(path.c_str()) != 0) {
            *error = "cannot remove \"" + path + "\" of an earlier attempt: " + strerror(errno);
            return false;
        }
    }
    return true;
}

// The folder of the running program, so that it finds vizuraz-batch beside itself.
std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}
