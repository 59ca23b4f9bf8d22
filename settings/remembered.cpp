// remembered.cpp: settings files as the settings window loads and saves them, and the last
// settings used, kept between sessions in the user's configuration folder.
#include "settings/settings.h"

#include "model/model.h"     // gFile, gMutationFactor, NoFileSetDefaults
#include "output/output.h"   // CreateTempBeside
#include "run/folders.h"     // MakeFolders

#include <fcntl.h>    // open
#include <sys/stat.h> // stat
#include <unistd.h>   // write, fsync, close, unlink

#include <cerrno>
#include <climits> // PATH_MAX
#include <cstdio>  // rename
#include <cstdlib> // getenv, realpath
#include <cstring> // strerror
#include <vector>

namespace {

// The value of every setting's global, kept so that a check can leave the settings as they were.
struct KeptSettings {
    std::vector<int> ints;
    std::vector<double> reals;
    std::string file;
    int mutationFactor = 0;
};

KeptSettings KeepSettings() {
    KeptSettings k;
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        if (row.intGlobal != nullptr) k.ints.push_back(*row.intGlobal);
        if (row.realGlobal != nullptr) k.reals.push_back(*row.realGlobal);
    }
    k.file = gFile;
    k.mutationFactor = gMutationFactor;
    return k;
}

void PutBack(const KeptSettings& k) {
    size_t in = 0, re = 0;
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        if (row.intGlobal != nullptr) *row.intGlobal = k.ints[in++];
        if (row.realGlobal != nullptr) *row.realGlobal = k.reals[re++];
    }
    snprintf(gFile, sizeof gFile, "%s", k.file.c_str());
    gMutationFactor = k.mutationFactor;
}

// "PATH:LINE: " for a line of the file, "PATH: " when the line is unknown.
std::string At(const std::string& path, int line) {
    return path + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
}

// The folder part of path, "." when it has none.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of text to fd; false with errno set when a write fails.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The text the window shows for value under key when it opened with it: the same number in the
// entry's own format ("0.100000" for "0.1"), or value as it is when that format would change it.
std::string AsTheWindowShowsIt(const SettingRow& row, const std::string& value) {
    char text[64];
    switch (row.kind) {
    case kIntegerEntry: snprintf(text, sizeof text, "%ld", read_n(value.c_str())); break;
    case kFineRealEntry: snprintf(text, sizeof text, "%.6lf", read_d(value.c_str())); break;
    case kCoarseRealEntry: snprintf(text, sizeof text, "%.0lf", read_d(value.c_str())); break;
    default: return value;
    }
    // Keys starting with "n" are read as integers ("1e2" is 1), the others as reals.
    const bool same = row.key[0] == 'n' ? read_n(text) == read_n(value.c_str()) && read_d(text) == read_d(value.c_str())
                                        : read_d(text) == read_d(value.c_str());
    return same ? text : value;
}

} // namespace

// The default settings as a newly opened window shows them.
SettingsForm DefaultForm() {
    KeptSettings kept = KeepSettings();
    NoFileSetDefaults(); // NOTE: also refills the fixed trait table, with the same values
    SettingsForm form = InitialForm();
    PutBack(kept);
    return form;
}

// Checks form as a run would, leaving the settings as they were; the settings file of it.
bool FormSettingsText(SettingsForm& form, bool withSeed, unsigned seed, std::string* text, const char** message,
                      const char** failedKey) {
    KeptSettings kept = KeepSettings();
    bool ok = ValidateSettings(FormSource(form), message, failedKey) != 0;
    if (ok && text != nullptr) *text = SettingsFileText(withSeed, seed);
    PutBack(kept);
    return ok;
}

// Reads a settings file into a form over the defaults; every value must be one the window keeps
// and a run accepts, so that what the window then shows is exactly what the file says.
bool ReadSettingsForm(const std::string& path, SettingsForm* form, SettingsFileData* data, std::string* error) {
    // A device or a fifo chosen by mistake could be read for ever.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = "cannot read \"" + path + "\": not a regular file";
        return false;
    }
    if (!ReadSettingsFile(path, data, error)) return false;
    // An empty file is no settings file: taken as one it would silently reset every value.
    if (data->entries.empty() && !data->hasSeed) {
        *error = path + ": no settings in this file (KEY=VALUE lines)";
        return false;
    }
    SettingsForm f = DefaultForm();
    for (const SettingsFileEntry& e : data->entries) {
        const SettingRow* row = FindSetting(e.key.c_str());
        if (!IsSwitch(row->kind) && !EntryKeepsText(e.key.c_str(), e.value.c_str())) {
            *error = At(path, e.line) + "Invalid number for " + e.key + ": \"" + e.value + "\"";
            return false;
        }
        std::string why = EnterSetting(f, e.key, e.value);
        if (!why.empty()) {
            *error = At(path, e.line) + e.key + "=" + e.value + ": " + why;
            return false;
        }
    }
    const char* message = nullptr;
    const char* key = nullptr;
    SettingsForm checked = f;
    if (!FormSettingsText(checked, false, 0, nullptr, &message, &key)) {
        int line = 0;
        for (const SettingsFileEntry& e : data->entries)
            if (e.key == key) line = e.line; // the last one given is the one used
        const SettingRow* row = FindSetting(key);
        std::string value = IsSwitch(row->kind) ? (f.active[key] ? "1" : "0") : f.text[key];
        *error = At(path, line) + key + "=" + value + (line == 0 ? " (the default)" : "") + ": " + message;
        return false;
    }
    for (auto& entry : f.text) entry.second = AsTheWindowShowsIt(*FindSetting(entry.first.c_str()), entry.second);
    *form = f;
    return true;
}

// Writes text to path by way of a temporary file beside it, synced and renamed into place.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string* error) {
    // A link keeps pointing at the file it names: that file is the one replaced.
    std::string target = path;
    char real[PATH_MAX];
    if (realpath(path.c_str(), real) != nullptr) target = real;
    std::string temp;
    int fd = CreateTempBeside(target, &temp);
    if (fd < 0) {
        *error = "cannot write \"" + path + "\": " + strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        unlink(temp.c_str());
        *error = "cannot write \"" + path + "\": " + strerror(err);
        return false;
    }
    int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir); // the rename survives a power loss; some file systems cannot, which is harmless
        close(dir);
    }
    return true;
}

// Where the last settings used are kept.
std::string LastSettingsPath() {
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] != '\0') {
        folder = config;
    } else {
        const char* home = getenv("HOME");
        if (home == nullptr || home[0] == '\0') return "";
        folder = home;
        if (folder.back() != '/') folder += '/';
        folder += ".config";
    }
    if (folder.back() != '/') folder += '/';
    return folder + "vizuraz/last-settings.txt";
}

// Remembers the current settings as the last used, in the settings file format.
bool RememberSettings(bool withSeed, unsigned seed, std::string* error) {
    const std::string path = LastSettingsPath();
    if (path.empty()) {
        *error = "neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) {
        *error = "cannot make the folder \"" + folder + "\": " + strerror(errno);
        return false;
    }
    return WriteFileWhole(path, SettingsFileText(withSeed, seed), error);
}

// The last settings used, when they were remembered and can be used.
bool RecallSettings(SettingsForm* form, SettingsFileData* data, std::string* note) {
    note->clear();
    const std::string path = LastSettingsPath();
    struct stat st;
    if (path.empty() || (stat(path.c_str(), &st) != 0 && errno == ENOENT)) return false;
    std::string error;
    if (!ReadSettingsForm(path, form, data, &error)) {
        *note = "The last settings used were not restored: " + error;
        return false;
    }
    return true;
}
