// charts.h: line charts of a run drawn with Cairo: population size, allele frequencies, rates.
#pragma once

#include <cairo.h> // cairo_t

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Population data of a run (population_file.cpp)
// ---------------------------------------------------------------------------

// The values of a population data file: one row per column name and replicate, one value per slot.
struct PopulationData {
    std::vector<double> Times;        // output time of each slot, clock units
    std::vector<std::string> Columns; // column names in file order ("N", trait names, "rR" ...)
    int Replicates = 0;               // rows per column name, 1..8
    std::vector<double> Values;       // column-major: (column * Replicates + replicate - 1) * slots + slot
};

// Reads a population data file (tab-delimited, CR, LF or CRLF line ends); on failure says why.
bool ReadPopulationFile(const std::string& path, PopulationData& data, std::string& error);
// Index of the column named name, or -1.
int PopulationColumn(const PopulationData& data, const std::string& name);
// Value of column c, replicate r (1-based), slot s.
double PopulationValue(const PopulationData& data, int c, int r, int s);
// Puts the clock-0 slot of the run this process has just made in front of data, read from that
// run's population data file: the founders' statistics of each replicate, kept in the output
// store but not in the file, which begins at the first output time. Rates are left blank there
// (no time has passed to measure them over). Nothing changes when the file begins at clock 0
// already, or is not the run in memory; true when the slot was added.
bool AddStartSlot(PopulationData& data);
// The file name stem of a population data file's path ("runs/Sim1 Population Data.txt" -> "Sim1").
std::string PopulationStem(const std::string& path);
// The folder part of a path, ending in "/" ("" for a bare file name).
std::string PathFolder(const std::string& path);

// ---------------------------------------------------------------------------
// Chart drawing (chart_draw.cpp)
// ---------------------------------------------------------------------------

// One curve of a panel; NaN or infinite y values break the line.
struct ChartLine {
    std::vector<double> X; // clock units
    std::vector<double> Y;
    int Colour = 0;        // index into the chart palette
};

// A shaded band from Low to High (an interval around a line), drawn under the lines.
struct ChartBand {
    std::vector<double> X; // clock units
    std::vector<double> Low, High;
    int Colour = 0;        // index into the chart palette; shaded translucent
};

// One set of axes with its curves.
struct ChartPanel {
    std::string Title;   // drawn above the axes
    std::string YLabel;  // drawn along the y axis ("" for none)
    bool FixedY = false; // true: use YMin..YMax; false: fit the data (from 0 when all y >= 0)
    double YMin = 0, YMax = 1;
    std::vector<ChartLine> Lines;
    std::vector<ChartBand> Bands; // none for most charts
};

// A legend entry: a coloured swatch and its label.
struct ChartKey {
    std::string Label;
    int Colour = 0;
};

// A whole picture: a title, a legend and one or more panels in a grid.
struct Chart {
    std::string Title;
    std::string XLabel = "Time (clock units)";
    std::vector<ChartKey> Legend;
    std::vector<ChartPanel> Panels;
    int PanelColumns = 1; // panels per row
    double FontScale = 1; // 1 for files; smaller for the live chart of the progress window
};

// Number of colours in the chart palette (replicates 1..8 take colours 0..7).
constexpr int kChartColours = 8;
// The palette colour i as red, green, blue in 0..1 (colour-blind safe; wraps around).
void ChartColour(int i, double rgb[3]);
// Draws chart on cr in the rectangle 0,0 .. width,height (white background included).
void DrawChart(cairo_t* cr, double width, double height, const Chart& chart);
// Writes chart as a PNG image of width x height pixels; on failure says why.
bool WriteChartPng(const Chart& chart, int width, int height, const std::string& path, std::string& error);
// Writes chart as an SVG picture of width x height points; on failure says why.
bool WriteChartSvg(const Chart& chart, int width, int height, const std::string& path, std::string& error);
// Where panel i of chart is drawn on a width x height picture: rect = x, y, w, h of its plot
// area in pixels (y downward), range = x0, x1, y0, y1 of the data shown in it.
void ChartPanelFrame(const Chart& chart, double width, double height, int i, double rect[4], double range[4]);
// Tick values for an axis from lo to hi: about target steps of 1, 2 or 5 times a power of ten.
std::vector<double> ChartTicks(double lo, double hi, int target);

// ---------------------------------------------------------------------------
// Charts of a run (run_charts.cpp)
// ---------------------------------------------------------------------------

// The words a chart names a population-data column with: a trait in full ("R Att smLNG" ->
// "Attraction to small LNG"), any other column as the file names it.
std::string ColumnTitle(const std::string& column);
// Population size N over time, one line per replicate.
Chart PopulationChart(const PopulationData& data, const std::string& stem);
// High-allele frequency of every trait over time, small multiples, one line per replicate.
Chart AllelesChart(const PopulationData& data, const std::string& stem);
// Reproduction and death rates over time, one line per replicate.
Chart RatesChart(const PopulationData& data, const std::string& stem);
// Writes the three charts of data into folder as "<stem> Chart <Name>.png" and ".svg";
// adds each written path to written; on failure says why.
bool WritePopulationCharts(const PopulationData& data, const std::string& folder, const std::string& stem,
                           std::vector<std::string>& written, std::string& error);
// Reads folder + stem + " Population Data.txt" of the run just made and writes its charts beside
// it, from clock 0 (AddStartSlot); prints what it wrote (unless quiet) or the reason it could not
// (always), and returns 0 or 2.
int WriteRunCharts(const char* folder, const char* stem, bool quiet = false);
