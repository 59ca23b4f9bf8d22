// results_table.cpp: table.csv, every run's population data in one tidy table for R or pandas.
#include "sweep/sweep.h"

#include "charts/charts.h" // ReadPopulationFile

#include <charconv> // std::to_chars: shortest text, "." whatever the locale
#include <cmath>
#include <cstdio>
#include <cstring>

// A CSV field, quoted when it must be.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The shortest text that reads back as v; "" for a missing value.
std::string NumberText(double v) {
    if (std::isnan(v)) return "";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Writes dir/table.csv: one row per run, replicate and output time.
bool WriteResultsTable(const Experiment& exp, const std::string& folder, std::vector<int>* missing,
                       std::string* error) {
    std::string dir = WithSlash(folder);
    std::string path = dir + "table.csv", tmp = path + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (f == nullptr) {
        *error = "cannot write \"" + tmp + "\": " + strerror(errno);
        return false;
    }
    std::vector<std::string> columns; // the statistics, from the first run that has them
    bool headed = false;
    for (const SweepRun& run : exp.Runs) {
        PopulationData data;
        std::string why;
        std::string file = dir + RunFolderName(run.Number) + "/" + exp.Name + " Population Data.txt";
        if (!ReadPopulationFile(file, data, why)) {
            missing->push_back(run.Number);
            continue;
        }
        if (!headed) {
            columns = data.Columns;
            std::string head = "run,seed,repetition";
            for (const std::string& k : exp.VariedKeys) head += "," + CsvField(k);
            head += ",replicate,time";
            for (const std::string& c : columns) head += "," + CsvField(c);
            fprintf(f, "%s\n", head.c_str());
            headed = true;
        }
        std::string lead = std::to_string(run.Number) + "," + std::to_string(run.Seed) + "," +
                           std::to_string(run.Repetition);
        for (const std::string& v : run.Varied) lead += "," + CsvField(v);
        // Every run of a sweep writes the same statistics; find each by name all the same.
        std::vector<int> at;
        for (const std::string& c : columns) at.push_back(PopulationColumn(data, c));
        for (int r = 1; r <= data.Replicates; r++)
            for (size_t s = 0; s < data.Times.size(); s++) {
                std::string line = lead + "," + std::to_string(r) + "," + NumberText(data.Times[s]);
                for (int c : at) line += "," + (c < 0 ? "" : NumberText(PopulationValue(data, c, r, static_cast<int>(s))));
                fprintf(f, "%s\n", line.c_str());
            }
    }
    if (!headed) { // no data yet: the columns that do not depend on it
        std::string head = "run,seed,repetition";
        for (const std::string& k : exp.VariedKeys) head += "," + CsvField(k);
        fprintf(f, "%s,replicate,time\n", head.c_str());
    }
    bool ok = ferror(f) == 0;
    if (fclose(f) != 0) ok = false;
    if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        remove(tmp.c_str());
        *error = "cannot write \"" + path + "\": " + strerror(errno);
    }
    return ok;
}
