// collect.cpp: the results of a sweep gathered: table.csv and the summary charts.
#include "sweep/sweep.h"

#include <cstdio>

// Writes the table and the charts of dir; 0, or 1 when runs lack data or a file failed.
int CollectSweep(const Experiment& exp, const std::string& folder, bool quiet) {
    std::string dir = WithSlash(folder);
    std::vector<int> missing;
    std::string error;
    int status = 0;
    if (!WriteResultsTable(exp, dir, &missing, &error)) {
        fprintf(stderr, "vizuraz-sweep: %s\n", error.c_str());
        return 1;
    }
    if (!quiet) printf("wrote %stable.csv\n", dir.c_str());
    std::vector<std::string> charts;
    if (!WriteSummaryCharts(exp, dir, &charts, &error)) {
        fprintf(stderr, "vizuraz-sweep: charts: %s\n", error.c_str());
        status = 1;
    }
    if (!quiet)
        for (const std::string& c : charts) printf("wrote %s\n", c.c_str());
    if (!missing.empty()) {
        std::string list;
        for (size_t i = 0; i < missing.size() && i < 20; i++) list += (i ? ", " : "") + std::to_string(missing[i]);
        if (missing.size() > 20) list += ", ...";
        fprintf(stderr, "vizuraz-sweep: %zu of %zu runs have no population data file (not run, failed, or "
                        "bTrialPopData=0): %s\n", missing.size(), exp.Runs.size(), list.c_str());
        status = 1;
    }
    return status;
}
