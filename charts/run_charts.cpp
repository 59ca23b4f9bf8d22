// run_charts.cpp: the three charts of a run (population, allele frequencies, rates) and their files.
#include "charts/charts.h"

#include <cstdio>

#include "model/model.h" // TraitTitle

namespace {

// One line per replicate of column c.
std::vector<ChartLine> ReplicateLines(const PopulationData& data, int c) {
    std::vector<ChartLine> lines;
    if (c < 0) return lines;
    for (int r = 1; r <= data.Replicates; ++r) {
        ChartLine line;
        line.Colour = r - 1;
        line.X = data.Times;
        for (size_t s = 0; s < data.Times.size(); ++s)
            line.Y.push_back(PopulationValue(data, c, r, static_cast<int>(s)));
        lines.push_back(line);
    }
    return lines;
}

// The legend naming each replicate by its colour.
std::vector<ChartKey> ReplicateLegend(const PopulationData& data) {
    std::vector<ChartKey> keys;
    for (int r = 1; r <= data.Replicates; ++r) keys.push_back({"Replicate " + std::to_string(r), r - 1});
    return keys;
}

// A chart and the size and name its files get.
struct ChartFile {
    Chart chart;
    int width, height;
    const char* name;
};

} // namespace

// The words a chart names a population-data column with: a trait in full, others as they are.
std::string ColumnTitle(const std::string& column) {
    const char* title = TraitTitle(column.c_str());
    return title != nullptr ? title : column;
}

// Population size N over time, one line per replicate.
Chart PopulationChart(const PopulationData& data, const std::string& stem) {
    Chart chart;
    chart.Title = stem + ": population size";
    chart.Legend = ReplicateLegend(data);
    ChartPanel panel;
    panel.Title = "N (eggs included)";
    panel.YLabel = "Vizuraz";
    panel.Lines = ReplicateLines(data, PopulationColumn(data, "N"));
    chart.Panels.push_back(panel);
    return chart;
}

// High-allele frequency of every trait over time, small multiples, one line per replicate.
// NOTE: the trait columns are the ones before "N", whatever their number.
Chart AllelesChart(const PopulationData& data, const std::string& stem) {
    Chart chart;
    chart.Title = stem + ": frequency of the high allele of each trait";
    chart.Legend = ReplicateLegend(data);
    chart.PanelColumns = 6;
    int n = PopulationColumn(data, "N");
    for (int c = 0; c < n; ++c) {
        ChartPanel panel;
        panel.Title = ColumnTitle(data.Columns[c]);
        panel.FixedY = true;
        panel.YMin = 0;
        panel.YMax = 1;
        panel.Lines = ReplicateLines(data, c);
        chart.Panels.push_back(panel);
    }
    return chart;
}

// Reproduction and death rates over time, one line per replicate.
Chart RatesChart(const PopulationData& data, const std::string& stem) {
    Chart chart;
    chart.Title = stem + ": reproduction and death rates";
    chart.Legend = ReplicateLegend(data);
    ChartPanel births;
    births.Title = "Reproduction rate rR";
    births.YLabel = "offspring per clock unit";
    births.Lines = ReplicateLines(data, PopulationColumn(data, "rR"));
    chart.Panels.push_back(births);
    ChartPanel deaths;
    deaths.Title = "Death rate dR";
    deaths.YLabel = "deaths per clock unit";
    deaths.Lines = ReplicateLines(data, PopulationColumn(data, "dR"));
    chart.Panels.push_back(deaths);
    return chart;
}

// Writes the three charts of data into folder as "<stem> Chart <Name>.png" and ".svg".
bool WritePopulationCharts(const PopulationData& data, const std::string& folder, const std::string& stem,
                           std::vector<std::string>& written, std::string& error) {
    const ChartFile files[] = {
        {PopulationChart(data, stem), 1200, 800, "Population"},
        {AllelesChart(data, stem), 1800, 1250, "Alleles"},
        {RatesChart(data, stem), 1200, 1000, "Rates"},
    };
    for (const ChartFile& f : files) {
        std::string base = folder + stem + " Chart " + f.name;
        if (!WriteChartPng(f.chart, f.width, f.height, base + ".png", error)) return false;
        written.push_back(base + ".png");
        if (!WriteChartSvg(f.chart, f.width, f.height, base + ".svg", error)) return false;
        written.push_back(base + ".svg");
    }
    return true;
}

// Reads the run's population data file, adds its clock-0 slot and writes its charts beside it; 0 or 2.
int WriteRunCharts(const char* folder, const char* stem, bool quiet) {
    std::string path = std::string(folder) + stem + " Population Data.txt";
    PopulationData data;
    std::string error;
    std::vector<std::string> written;
    if (!ReadPopulationFile(path, data, error)) {
        std::fprintf(stderr, "charts: %s\n", error.c_str());
        return 2;
    }
    AddStartSlot(data);
    if (!WritePopulationCharts(data, folder, stem, written, error)) {
        std::fprintf(stderr, "charts: %s\n", error.c_str());
        return 2;
    }
    if (!quiet)
        for (const std::string& w : written) std::printf("wrote %s\n", w.c_str());
    return 0;
}
