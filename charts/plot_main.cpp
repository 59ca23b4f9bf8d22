// plot_main.cpp: vizuraz-plot, draws the charts of existing population data files.
#include <cstdio>
#include <string>
#include <vector>

#include "charts/charts.h"
#include "run/command_line.h"

// Draws the charts of every file named on the command line beside it; exit status 2 if any failed.
int main(int argc, char** argv) {
    std::vector<std::string> files;
    CLI::App app("", "vizuraz-plot");
    SetUpCommandLine(app, "Draws the population, allele-frequency and rate charts of each population data file\n"
                          "(\"<stem> Population Data.txt\") as \"<stem> Chart <Name>.png\" and \".svg\" beside it.");
    app.add_option("FILE", files, "population data files")->type_name("")->required();
    int status = ParseCommandLine(app, argc, argv);
    if (status >= 0) return status;
    for (const std::string& path : files) {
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
    return status < 0 ? 0 : status;
}
