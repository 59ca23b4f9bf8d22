// plot_main.cpp: vizuraz-plot, draws the charts of existing population data files.
#include <cstdio>
#include <string>
#include <vector>

#include "charts/charts.h"

// Draws the charts of every file named on the command line beside it; exit status 2 if any failed.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: vizuraz-plot FILE...\n"
                     "Draws the population, allele-frequency and rate charts of each population data file\n"
                     "(\"<stem> Population Data.txt\") as \"<stem> Chart <Name>.png\" and \".svg\" beside it.\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        PopulationData data;
        std::string error;
        std::vector<std::string> written;
        if (!ReadPopulationFile(path, data, error) ||
            !WritePopulationCharts(data, PathFolder(path), PopulationStem(path), written, error)) {
            std::fprintf(stderr, "vizuraz-plot: %s\n", error.c_str());
            status = 2;
            continue;
        }
        for (const std::string& w : written) std::printf("wrote %s\n", w.c_str());
    }
    return status;
}
