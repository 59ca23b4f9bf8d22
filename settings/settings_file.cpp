// settings_file.cpp: settings files, "KEY=VALUE" lines and the seed, from which any run repeats.
#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib> // strtoull
#include <cstring> // strerror, strspn

namespace {

// Text without the spaces and tabs at both ends.
std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "NAME:LINE: what".
std::string Where(const std::string& name, int line, const std::string& what) {
    return name + ":" + std::to_string(line) + ": " + what;
}

} // namespace

// Parses a seed: decimal digits only, at most 4294967295.
bool ParseSeedText(const std::string& text, unsigned* seed) {
    if (text.empty() || strspn(text.c_str(), "0123456789") != text.size()) return false;
    errno = 0;
    unsigned long long v = strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > 4294967295ULL) return false;
    *seed = static_cast<unsigned>(v);
    return true;
}

// The settings file of the current globals, with the seed when withSeed is true.
std::string SettingsFileText(bool withSeed, unsigned seed) {
    std::string text = "# Vizuraz run settings; vizuraz-batch --settings FILE repeats the run.\n";
    for (int i = 0; i < gSettingRowCount; i++) {
        const char* key = gSettingRows[i].key;
        text += key;
        text += '=';
        text += StoredText(key);
        text += '\n';
    }
    if (withSeed) text += "seed=" + std::to_string(seed) + "\n";
    return text;
}

// Writes SettingsFileText to path; false with *error set when it cannot.
bool WriteSettingsFile(const std::string& path, bool withSeed, unsigned seed, std::string* error) {
    std::string text = SettingsFileText(withSeed, seed);
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *error = "cannot write \"" + path + "\": " + strerror(errno);
        return false;
    }
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    int saved = errno;
    if (fclose(f) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) *error = "cannot write \"" + path + "\": " + strerror(saved);
    return ok;
}

// Reads settings file text into out; false with *error "NAME:LINE: ..." at the first bad line.
bool ParseSettingsText(const std::string& text, const std::string& name, SettingsFileData* out,
                       std::string* error) {
    *out = SettingsFileData();
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // A line ends at "\n", "\r\n" or a lone "\r" (files saved on other systems).
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r') {
            pos++;
            if (pos < text.size() && text[pos] == '\n') pos++;
        } else if (pos < text.size()) {
            pos++; // the "\n"
        }
        lineNo++;

        std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            *error = Where(name, lineNo, "not a KEY=VALUE line: " + trimmed);
            return false;
        }
        std::string key = Trimmed(line.substr(0, eq));
        // The value is kept as written: a file name may start or end with a space.
        std::string value = line.substr(eq + 1);
        if (key == "seed") {
            if (out->hasSeed) {
                *error = Where(name, lineNo, "the seed is given twice");
                return false;
            }
            if (!ParseSeedText(Trimmed(value), &out->seed)) {
                *error = Where(name, lineNo, "bad seed (0..4294967295): " + value);
                return false;
            }
            out->hasSeed = true;
            continue;
        }
        if (key == "start_from") {
            if (out->hasStartFrom) {
                *error = Where(name, lineNo, "the snapshot to start from is given twice");
                return false;
            }
            if (Trimmed(value).empty()) {
                *error = Where(name, lineNo, "start_from names no snapshot file");
                return false;
            }
            out->hasStartFrom = true;
            out->startFrom = value;
            continue;
        }
        if (SettingKindOf(key.c_str()) < 0) {
            *error = Where(name, lineNo, "unknown settings key: " + key);
            return false;
        }
        out->entries.push_back({key, value, lineNo});
    }
    return true;
}

// Reads the whole file at path into *text; false with *error naming the file and the reason.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* error) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot read \"" + path + "\": " + strerror(errno);
        return false;
    }
    text->clear();
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
    bool failed = ferror(f) != 0;
    int saved = errno;
    fclose(f);
    if (failed) {
        *error = "cannot read \"" + path + "\": " + strerror(saved);
        return false;
    }
    return true;
}

// Reads the settings file at path; false with *error set when it cannot be read or parsed.
bool ReadSettingsFile(const std::string& path, SettingsFileData* out, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path, &text, error)) return false;
    return ParseSettingsText(text, path, out, error);
}
