// checked_file.cpp: output files whose every write is checked, reported once per file when it fails,
// and whole files replaced by way of a synced temporary file.
#include "output/output.h"

#include <fcntl.h>    // open
#include <sys/stat.h> // stat, fchmod, umask
#include <unistd.h>   // write, fsync, close, unlink, getpid

#include <cerrno>
#include <climits> // PATH_MAX
#include <cmath>   // std::isnan
#include <cstdarg> // va_list
#include <cstdlib> // realpath, mkstemp
#include <cstring> // strerror
#include <set>

namespace {

// NOTE: whole lines are handed to the system in blocks of about this size, so a file cut off by a
// kill ends at a line end, and the system is called rarely.
constexpr size_t kFlushBytes = 64 * 1024;

std::set<std::string> sReported;          // files whose failure was reported; per run
std::vector<std::string> sFailureMessages; // the reports, in order; per run

// Writes all of text to fd, however many calls it takes; false with errno set on failure.
bool WriteAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        ssize_t done = write(fd, text, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// Marks f as failed and reports it (once per file) with the system's reason err.
void Fail(OutputFile& f, const char* action, int err) {
    if (!f.Failed) ReportOutputFailure(f.Name, action, err);
    f.Failed = true;
}

// The folder part of path, "." when it has none.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in folder survive a power loss.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd); // NOTE: some file systems cannot sync a folder; the rename itself has succeeded
    close(fd);
}

// Opens path with flags for f; false (reported) when it cannot.
bool OpenFor(OutputFile& f, const std::string& path, int flags, const char* action) {
    f.Fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (f.Fd < 0) {
        Fail(f, action, errno);
        return false;
    }
    return true;
}

} // namespace

// Reports that action ("create", "write" ...) failed on the file name, once per file per run.
void ReportOutputFailure(const std::string& name, const char* action, int err) {
    if (!sReported.insert(name).second) return;
    std::string message = std::string("cannot ") + action + " \"" + name + "\": " + strerror(err);
    fprintf(stderr, "Vizuraz: %s\n", message.c_str());
    sFailureMessages.push_back(message);
}

// Reports that the file name could not be written, with a message of its own, once per file.
void ReportOutputMessage(const std::string& name, const std::string& message) {
    if (!sReported.insert(name).second) return;
    fprintf(stderr, "Vizuraz: %s\n", message.c_str());
    sFailureMessages.push_back(message);
}

// True when some output file of this run failed: its data on disk is incomplete.
bool OutputFilesIncomplete() { return !sFailureMessages.empty(); }

// The reports of this run's failed files, one line each ("cannot write "...": reason").
const std::vector<std::string>& OutputFailureMessages() { return sFailureMessages; }

// Forgets the failures of an earlier run.
void ClearOutputFailures() {
    sReported.clear();
    sFailureMessages.clear();
}

// Creates (replacing) path for writing into f; false (reported) when it cannot.
bool CreateOutput(OutputFile& f, const std::string& path) {
    f = OutputFile();
    f.Name = path;
    return OpenFor(f, path, O_WRONLY | O_CREAT | O_TRUNC, "create");
}

// Opens path for appending into f; false (reported) when it cannot.
bool AppendOutput(OutputFile& f, const std::string& path) {
    f = OutputFile();
    f.Name = path;
    return OpenFor(f, path, O_WRONLY | O_APPEND, "append to");
}

// Adds text to f.
void Put(OutputFile& f, const char* text) {
    if (f.Fd >= 0) f.Buffer += text;
}

// Adds printf-formatted text to f.
void Printf(OutputFile& f, const char* format, ...) {
    if (f.Fd < 0) return;
    char text[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof text) {
        f.Buffer.append(text, static_cast<size_t>(n));
        return;
    }
    std::string longer(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    vsnprintf(&longer[0], longer.size(), format, args);
    va_end(args);
    longer.pop_back();
    f.Buffer += longer;
}

// Adds a real as "%g" does, but a not-a-number always as "nan"; then the tab when tab is true.
void PutReal(OutputFile& f, double v, bool tab) {
    if (f.Fd < 0) return;
    char text[40];
    int n = std::isnan(v) ? snprintf(text, sizeof text, "nan") // printf would write "-nan" for a negative one
                          : snprintf(text, sizeof text, "%g", v);
    f.Buffer.append(text, static_cast<size_t>(n));
    if (tab) f.Buffer += '\t';
}

// Ends a line with the line terminator; hands the lines to the system once enough have gathered.
void EndLine(OutputFile& f) {
    if (f.Fd < 0) return;
    f.Buffer += gEndChar;
    if (f.Buffer.size() >= kFlushBytes) FlushOutput(f);
}

// Hands every gathered line to the system; false (reported) when a write fails.
bool FlushOutput(OutputFile& f) {
    if (f.Fd < 0) return !f.Failed;
    if (!f.Buffer.empty() && !f.Failed && !WriteAll(f.Fd, f.Buffer.data(), f.Buffer.size())) Fail(f, "write", errno);
    f.Buffer.clear();
    return !f.Failed;
}

// Writes what is left and closes f; false when any write or the close failed.
// NOTE: a full disk often shows only here, so the close is checked like every write.
bool CloseOutput(OutputFile& f) {
    if (f.Fd < 0) return !f.Failed;
    FlushOutput(f);
    if (close(f.Fd) != 0 && errno != EINTR) Fail(f, "write", errno);
    f.Fd = -1;
    return !f.Failed;
}

// A new temporary file beside path; mkstemp makes it private, but it is one of the user's files.
int CreateTempBeside(const std::string& path, std::string* temp) {
    *temp = path + ".XXXXXX";
    int fd = mkstemp(&(*temp)[0]);
    if (fd < 0) return -1;
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

// Starts replacing the whole file path: the text goes to a temporary file beside it, which
// CommitReplace puts in its place. A path that is not a regular file (a device, a pipe) is
// written directly; with whenRegularOnly such a path is left alone and false returned.
bool BeginReplace(OutputFile& f, const std::string& path, bool whenRegularOnly) {
    f = OutputFile();
    f.Name = path;
    std::string target = path;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            if (whenRegularOnly) return false;
            return OpenFor(f, path, O_WRONLY | O_CREAT | O_TRUNC, "create");
        }
        // A link to a data file keeps pointing at it: its target is the file replaced.
        char real[PATH_MAX];
        if (realpath(path.c_str(), real) != nullptr) target = real;
    }
    f.Target = target;
    std::string folder = FolderOf(target);
    std::string base = target.substr(folder == "/" ? 1 : folder.size() + 1);
    f.TempName = (folder == "/" ? std::string("/") : folder + "/") + "." + base + ".tmp";
    if (!OpenFor(f, f.TempName, O_WRONLY | O_CREAT | O_TRUNC, "create")) {
        f.TempName.clear();
        return false;
    }
    return true;
}

// Completes a replacement: the temporary file is written, synced and renamed over the file, so
// the file on disk is always whole; on failure the old file stays and the failure is reported.
bool CommitReplace(OutputFile& f) {
    if (f.TempName.empty()) return CloseOutput(f);
    if (f.Fd >= 0) {
        FlushOutput(f);
        if (!f.Failed && fsync(f.Fd) != 0 && errno != EINVAL) Fail(f, "write", errno);
    }
    CloseOutput(f);
    bool ok = !f.Failed;
    if (ok && rename(f.TempName.c_str(), f.Target.c_str()) != 0) {
        Fail(f, "replace", errno);
        ok = false;
    }
    if (ok)
        SyncFolder(FolderOf(f.Target));
    else
        unlink(f.TempName.c_str());
    f.TempName.clear();
    return ok;
}

// Makes sure folder (ending in "/") can take files by creating, writing and removing a probe
// file; false with *reason set to the system's reason when it cannot.
bool ProbeOutputFolder(const std::string& folder, std::string* reason) {
    std::string probe = folder + ".vizuraz-probe-" + std::to_string(static_cast<long>(getpid()));
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, "\r", 1);
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    unlink(probe.c_str());
    if (!ok) *reason = strerror(err);
    return ok;
}
