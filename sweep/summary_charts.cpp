// summary_charts.cpp: the sweep's charts: for each combination of settings, the mean over time
// of every replicate of every repetition, with a shaded 95 % interval of that mean.
#include "sweep/sweep.h"

#include "charts/charts.h"

#include <sys/stat.h> // mkdir

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// The runs of one combination: its label and every replicate's values of every column.
struct Combination {
    std::string Label;
    std::vector<double> Times;
    std::vector<std::string> Columns;
    std::vector<std::vector<std::vector<double>>> Series; // [column][replicate of any run][slot]
};

// "bMateRed=1, nVizuraz=200": the varied settings of run.
std::string LabelOf(const Experiment& exp, const SweepRun& run) {
    std::string label;
    for (size_t k = 0; k < exp.VariedKeys.size(); k++)
        label += (k ? ", " : "") + exp.VariedKeys[k] + "=" + run.Varied[k];
    return label.empty() ? "all runs" : label;
}

// Reads every run's population data into its combination; runs without data are left out.
std::vector<Combination> ReadCombinations(const Experiment& exp, const std::string& dir, int* samples) {
    std::vector<Combination> combos(exp.Combinations);
    *samples = 0;
    for (const SweepRun& run : exp.Runs) {
        PopulationData data;
        std::string why;
        if (!ReadPopulationFile(dir + RunFolderName(run.Number) + "/" + exp.Name + " Population Data.txt", data, why))
            continue;
        Combination& c = combos[run.Combination];
        if (c.Columns.empty()) {
            c.Label = LabelOf(exp, run);
            c.Times = data.Times;
            c.Columns = data.Columns;
            c.Series.resize(c.Columns.size());
        }
        for (size_t col = 0; col < c.Columns.size(); col++) {
            int at = PopulationColumn(data, c.Columns[col]);
            for (int r = 1; r <= data.Replicates; r++) {
                std::vector<double> v(c.Times.size(), NAN);
                for (size_t s = 0; s < v.size() && s < data.Times.size() && at >= 0; s++)
                    v[s] = PopulationValue(data, at, r, static_cast<int>(s));
                c.Series[col].push_back(v);
            }
        }
        *samples += data.Replicates;
    }
    return combos;
}

// The mean line of column name of combination c into panel, with its 95 % band. With
// livingOnly, replicates with no Vizuraz left at a time are left out there: the data file gives
// an empty population's allele frequencies as 0, which would drag the mean down.
void AddMean(const Combination& c, const std::string& name, int colour, bool livingOnly, ChartPanel* panel) {
    ChartLine line;
    ChartBand band;
    line.Colour = band.Colour = colour;
    line.X = band.X = c.Times;
    size_t col = 0;
    while (col < c.Columns.size() && c.Columns[col] != name) col++;
    size_t n = 0;
    while (n < c.Columns.size() && c.Columns[n] != "N") n++;
    for (size_t s = 0; s < c.Times.size(); s++) {
        std::vector<double> values;
        for (size_t r = 0; col < c.Columns.size() && r < c.Series[col].size(); r++) {
            if (livingOnly && n < c.Columns.size() && c.Series[n][r][s] == 0) continue;
            values.push_back(c.Series[col][r][s]);
        }
        double mean, half;
        MeanInterval(values, &mean, &half);
        line.Y.push_back(mean);
        band.Low.push_back(mean - half);
        band.High.push_back(mean + half);
    }
    panel->Lines.push_back(line);
    panel->Bands.push_back(band);
}

} // namespace

// The two-sided 95 % t quantile; between tabulated degrees of freedom, the next lower one's.
double StudentT95(int df) {
    static const double kTable[30] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                      2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                      2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    if (df < 1) return NAN;
    if (df <= 30) return kTable[df - 1];
    if (df < 40) return 2.042;
    if (df < 60) return 2.021;
    if (df < 120) return 2.000;
    return 1.980;
}

// Mean of the finite values and the half width of its 95 % interval (NaN with fewer than two).
void MeanInterval(const std::vector<double>& values, double* mean, double* half) {
    double sum = 0;
    int n = 0;
    for (double v : values)
        if (std::isfinite(v)) sum += v, n++;
    *mean = n > 0 ? sum / n : NAN;
    *half = NAN;
    if (n < 2) return;
    double squares = 0;
    for (double v : values)
        if (std::isfinite(v)) squares += (v - *mean) * (v - *mean);
    *half = StudentT95(n - 1) * std::sqrt(squares / (n - 1) / n);
}

// The two summary charts of the sweep in dir; false when no run has data yet.
bool SummaryCharts(const Experiment& exp, const std::string& folder, Chart* population, Chart* alleles) {
    std::string dir = WithSlash(folder);
    int samples = 0;
    std::vector<Combination> combos = ReadCombinations(exp, dir, &samples);
    const Combination* first = nullptr;
    for (const Combination& c : combos)
        if (!c.Columns.empty() && first == nullptr) first = &c;
    if (first == nullptr) return false;
    std::string note = " (mean, 95 % interval shaded)";

    *population = Chart();
    population->Title = exp.Name + ": population size" + note;
    population->FontScale = 1.4; // read from the back of a room
    ChartPanel n;
    n.Title = "N (eggs included)";
    n.YLabel = "Vizuraz";
    *alleles = Chart();
    alleles->Title = exp.Name + ": frequency of the high allele" + note;
    alleles->XLabel = "Time (clock units); populations that died out are left out from then on";
    alleles->PanelColumns = 6;
    alleles->FontScale = 1.2;
    // The trait columns are the ones before "N".
    std::vector<std::string> traits;
    for (const std::string& c : first->Columns) {
        if (c == "N") break;
        traits.push_back(c);
    }
    std::vector<ChartPanel> traitPanels(traits.size());
    for (size_t t = 0; t < traits.size(); t++) {
        traitPanels[t].Title = ColumnTitle(traits[t]);
        traitPanels[t].FixedY = true;
        traitPanels[t].YMin = 0;
        traitPanels[t].YMax = 1;
    }
    int colour = 0;
    for (const Combination& c : combos) {
        if (c.Columns.empty()) continue;
        population->Legend.push_back({c.Label, colour});
        alleles->Legend.push_back({c.Label, colour});
        AddMean(c, "N", colour, false, &n);
        for (size_t t = 0; t < traits.size(); t++) AddMean(c, traits[t], colour, true, &traitPanels[t]);
        colour++;
    }
    population->Panels.push_back(n);
    alleles->Panels = traitPanels;
    return true;
}

// Draws dir/charts/NAME Summary Population and NAME Summary Alleles, PNG and SVG.
bool WriteSummaryCharts(const Experiment& exp, const std::string& folder, std::vector<std::string>* written,
                        std::string* error) {
    Chart population, alleles;
    if (!SummaryCharts(exp, folder, &population, &alleles)) return true; // nothing to draw yet
    std::string charts = WithSlash(folder) + "charts";
    if (mkdir(charts.c_str(), 0777) != 0 && errno != EEXIST) {
        *error = "cannot make folder \"" + charts + "\": " + strerror(errno);
        return false;
    }
    struct Out {
        const Chart* chart;
        int width, height;
        const char* name;
    };
    for (const Out& o : {Out{&population, 1600, 1000, "Population"}, Out{&alleles, 2000, 1400, "Alleles"}}) {
        std::string base = charts + "/" + exp.Name + " Summary " + o.name;
        std::string why;
        if (!WriteChartPng(*o.chart, o.width, o.height, base + ".png", why) ||
            !WriteChartSvg(*o.chart, o.width, o.height, base + ".svg", why)) {
            *error = why;
            return false;
        }
        written->push_back(base + ".png");
        written->push_back(base + ".svg");
    }
    return true;
}
