// population_file.cpp: reads a population data file back into memory for the charts.
#include "charts/charts.h"

#include <cerrno>
#include <cmath>   // std::isnan
#include <cstdlib> // std::strtod
#include <cstring> // std::strerror
#include <fstream>
#include <sstream>

#include "model/model.h"   // gIndexName, IndexColumn
#include "output/output.h" // the store's clock-0 rows

namespace {

// Splits text into lines at CR, LF or CRLF; a final line end leaves no empty line behind.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// Splits a line at tabs; the tab that ends every line of the file leaves no empty field.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            fields.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) fields.push_back(cur);
    return fields;
}

// Reads a whole field as a number ("nan" and "inf" included); false when it is not one.
bool ParseNumber(const std::string& field, double& value) {
    if (field.empty()) return false;
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    return end == field.c_str() + field.size();
}

// Reads one heading line: "Time" then one number per slot.
bool ParseHeading(const std::string& line, std::vector<double>& numbers) {
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 2 || fields[0] != "Time") return false;
    numbers.clear();
    for (size_t i = 1; i < fields.size(); ++i) {
        double v;
        if (!ParseNumber(fields[i], v) || std::isnan(v)) return false;
        numbers.push_back(v);
    }
    return true;
}

// Says whether text holds anything but blanks and line ends.
bool HasContent(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
    return false;
}

} // namespace

// Reads a population data file (tab-delimited, CR, LF or CRLF line ends); on failure says why.
bool ReadPopulationFile(const std::string& path, PopulationData& data, std::string& error) {
    data = PopulationData();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    if (!HasContent(text)) {
        error = path + ": the file is empty";
        return false;
    }
    const std::string notPop = path + ": not a population data file: ";
    const std::string cv = "(CV).txt";
    if (path.size() >= cv.size() && path.compare(path.size() - cv.size(), cv.size(), cv) == 0) {
        error = notPop + "it holds coefficients of variation; give the population data file of the run";
        return false;
    }
    std::vector<std::string> lines = SplitLines(text);
    std::vector<double> slots;
    if (lines.size() < 3 || !ParseHeading(lines[0], slots) || !ParseHeading(lines[1], data.Times) ||
        slots.size() != data.Times.size()) {
        error = notPop + "it does not begin with the two \"Time\" heading lines";
        return false;
    }
    const size_t width = data.Times.size();
    std::vector<std::string> names;
    for (size_t i = 2; i < lines.size(); ++i) {
        if (!HasContent(lines[i])) continue; // a blank line added by an editor
        std::vector<std::string> fields = SplitFields(lines[i]);
        if (fields.size() != width + 1) {
            error = notPop + "line " + std::to_string(i + 1) + " has " +
                    std::to_string(fields.empty() ? 0 : fields.size() - 1) + " values, the headings " +
                    std::to_string(width);
            return false;
        }
        for (size_t k = 1; k < fields.size(); ++k) {
            double v;
            if (fields[k].empty()) {
                // A slot the replicate never reached (the run was stopped): missing, not zero.
                data.Values.push_back(std::nan(""));
                continue;
            }
            if (!ParseNumber(fields[k], v)) {
                error = notPop + "line " + std::to_string(i + 1) + " holds \"" + fields[k] +
                        "\" where a number belongs";
                return false;
            }
            data.Values.push_back(v);
        }
        names.push_back(fields[0]);
    }
    // The rows of one column follow each other, one per replicate: the first run of equal
    // names gives the replicate count, and every later column must repeat it.
    size_t reps = 1;
    while (reps < names.size() && names[reps] == names[0]) ++reps;
    if (names.size() % reps != 0 || reps > 8) {
        error = notPop + "its rows do not come in equal groups of one per replicate";
        return false;
    }
    for (size_t i = 0; i < names.size(); i += reps) {
        for (size_t k = 1; k < reps; ++k) {
            if (names[i + k] != names[i]) {
                error = notPop + "its rows do not come in equal groups of one per replicate";
                return false;
            }
        }
        data.Columns.push_back(names[i]);
    }
    data.Replicates = static_cast<int>(reps);
    if (PopulationColumn(data, "N") < 0) {
        error = notPop + "it has no \"N\" row";
        return false;
    }
    return true;
}

// Puts the clock-0 slot of the run in memory in front of data, read from that run's file.
bool AddStartSlot(PopulationData& data) {
    const size_t slots = data.Times.size();
    if (slots == 0 || data.Times[0] <= 0) return false;
    // The file must be the run's: its replicates, its columns in order and its first output time.
    if (data.Replicates != gReplicates || data.Columns.size() != static_cast<size_t>(kPopulationColumns) ||
        data.Times[0] != static_cast<double>(gCStart) * gOutputStep)
        return false;
    for (int c = 0; c < kPopulationColumns; ++c)
        if (data.Columns[c] != gIndexName[c]) return false;
    bool any = false;
    for (int r = 1; r <= data.Replicates; ++r) any = any || gSlotReached[r - 1] >= 0;
    if (!any) return false;
    std::vector<double> values;
    values.reserve(data.Values.size() + data.Values.size() / slots);
    for (int c = 0; c < kPopulationColumns; ++c) {
        const bool rate = c == IndexColumn(kIndexBirthRate) || c == IndexColumn(kIndexDeathRate) ||
                          c == IndexColumn(kIndexGrowthRate);
        for (int r = 1; r <= data.Replicates; ++r) {
            // NOTE: a replicate the run never began has no founders: blank, like its other slots.
            values.push_back(rate || gSlotReached[r - 1] < 0 ? std::nan("") : StoredValue(r, 0, c));
            size_t row = (static_cast<size_t>(c) * data.Replicates + (r - 1)) * slots;
            values.insert(values.end(), data.Values.begin() + row, data.Values.begin() + row + slots);
        }
    }
    data.Values = values;
    data.Times.insert(data.Times.begin(), 0.0);
    return true;
}

// Index of the column named name, or -1.
int PopulationColumn(const PopulationData& data, const std::string& name) {
    for (size_t c = 0; c < data.Columns.size(); ++c)
        if (data.Columns[c] == name) return static_cast<int>(c);
    return -1;
}

// Value of column c, replicate r (1-based), slot s.
double PopulationValue(const PopulationData& data, int c, int r, int s) {
    size_t slots = data.Times.size();
    return data.Values[(static_cast<size_t>(c) * data.Replicates + (r - 1)) * slots + s];
}

// The folder part of a path, ending in "/" ("" for a bare file name).
std::string PathFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file name stem of a population data file's path ("runs/Sim1 Population Data.txt" -> "Sim1").
std::string PopulationStem(const std::string& path) {
    std::string name = path.substr(PathFolder(path).size());
    const std::string suffix = " Population Data.txt";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}
