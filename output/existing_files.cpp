// existing_files.cpp: the files an earlier run of a stem left in an output folder.
#include "output/output.h"

#include <dirent.h> // opendir, readdir

#include <algorithm> // sort
#include <cctype>    // isdigit
#include <cstring>   // strncmp

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// True when rest, the part of a file name after "STEM ", names a file that a run writes.
// NOTE: exact kinds, not any name that begins with the stem: "Sim1 Notes.txt" is the user's own,
// and "Sim10 Info.txt" belongs to the stem "Sim10".
bool IsRunFileKind(const std::string& rest) {
    static const char* const kFixed[] = {"Info.txt", "Population Data.txt", "Population Data (CV).txt", "Settings.txt"};
    for (const char* f : kFixed)
        if (rest == f) return true;
    const char* const kIndividuals = "Individuals Rep ";
    if (StartsWith(rest, kIndividuals) && EndsWith(rest, ".txt")) {
        const std::string n = rest.substr(strlen(kIndividuals), rest.size() - strlen(kIndividuals) - 4);
        return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)); });
    }
    return StartsWith(rest, "Snapshot Rep ") && EndsWith(rest, ".sqlite");
}

} // namespace

// Names (without the folder) of the files in folder that a run of stem writes, sorted.
std::vector<std::string> ExistingRunFiles(const std::string& folder, const std::string& stem) {
    std::vector<std::string> found;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return found; // a missing folder holds nothing to lose; the probe says why
    const std::string prefix = stem + " ";
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            IsRunFileKind(name.substr(prefix.size())))
            found.push_back(name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}
