// progress_chart.cpp: the live chart of the replicate in progress, drawn under the progress bars.
#include "dialogs/progress_chart.h"

#include <string>
#include <vector>

#include "charts/charts.h"
#include "model/model.h"

namespace {

// Traits whose high-allele frequency the live chart follows (rows of the trait table).
const int kLiveTraits[] = {1, 2, 3, 4}; // sensing range, adult size, speed, red colour
constexpr int kLiveTraitCount = sizeof kLiveTraits / sizeof kLiveTraits[0];
constexpr int kMaxLivePoints = 300; // beyond this every other point is dropped: about one per pixel column

std::vector<double> gLiveTime;                    // clock of each point; per replicate
std::vector<double> gLiveN;                       // population size at each point; per replicate
std::vector<double> gLiveFreq[kLiveTraitCount];   // high-allele frequency at each point; per replicate
int gLiveEvery = 100;                             // steps between points; per replicate
int gLiveReplicate = 0;                           // replicate the points belong to
int gLiveLastStep = -1;                           // step of the last call, to notice a new replicate

// The high-allele frequency of trait row t in the living population (0 when it is empty).
double LiveFrequency(int t) {
    if (gNumberOfVizuraz < 1 || gTraitGeneNumber[t] < 1) return 0;
    return gAlleleCount[t] / (gNumberOfVizuraz * gTraitGeneNumber[t] * 2.0);
}

// Halves the points and the sampling rate, so a long replicate keeps a bounded curve.
void ThinLiveSeries() {
    auto thin = [](std::vector<double>& v) {
        size_t k = 0;
        for (size_t i = 0; i < v.size(); i += 2) v[k++] = v[i];
        v.resize(k);
    };
    thin(gLiveTime);
    thin(gLiveN);
    for (auto& f : gLiveFreq) thin(f);
    gLiveEvery *= 2;
}

} // namespace

// Forgets the curves (a new run or replicate starts).
void ResetLiveSeries() {
    gLiveTime.clear();
    gLiveN.clear();
    for (auto& f : gLiveFreq) f.clear();
    gLiveEvery = 100;
    gLiveReplicate = gReplicateCounter;
    gLiveLastStep = -1;
}

// Records population size and allele frequencies when a point is due; true when one was added.
bool SampleLiveSeries() {
    if (gReplicateCounter != gLiveReplicate || gMasterClockInt < gLiveLastStep) ResetLiveSeries();
    gLiveLastStep = gMasterClockInt;
    // The first step of a replicate shows the founders; later points come every gLiveEvery steps.
    if (gMasterClockInt != 1 && gMasterClockInt % gLiveEvery != 0) return false;
    if (gLiveTime.size() >= kMaxLivePoints) ThinLiveSeries();
    gLiveTime.push_back(gMasterClockInt == 1 ? 0.0 : gMasterClock);
    gLiveN.push_back(gNumberOfVizuraz);
    for (int i = 0; i < kLiveTraitCount; ++i) gLiveFreq[i].push_back(LiveFrequency(kLiveTraits[i]));
    return true;
}

// Steps from the current one to the next at which a point is due (at least 1).
int StepsToNextLiveSample() {
    int k = gMasterClockInt < 0 ? 0 : gMasterClockInt;
    return (k / gLiveEvery + 1) * gLiveEvery - k;
}

// Number of points the curves hold now.
int LiveSeriesPoints() { return static_cast<int>(gLiveTime.size()); }

// Draws the live chart of the replicate in progress into width x height.
void DrawLiveChart(cairo_t* cr, double width, double height) {
    Chart chart;
    chart.Title = "Replicate " + std::to_string(gLiveReplicate) + " so far";
    chart.FontScale = 1.3;
    chart.PanelColumns = 2;
    chart.Legend.push_back({"N", 0});
    ChartPanel pop;
    pop.Title = "Population size N";
    pop.Lines.push_back({gLiveTime, gLiveN, 0});
    ChartPanel freq;
    freq.Title = "High-allele frequency";
    freq.FixedY = true;
    for (int i = 0; i < kLiveTraitCount; ++i) {
        chart.Legend.push_back({ColumnTitle(gIndexName[kLiveTraits[i]]), i + 1});
        freq.Lines.push_back({gLiveTime, gLiveFreq[i], i + 1});
    }
    chart.Panels.push_back(pop);
    chart.Panels.push_back(freq);
    DrawChart(cr, width, height, chart);
}
