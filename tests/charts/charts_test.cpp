// charts_test.cpp: reading population data files, the charts drawn from them as PNG and SVG, their
// layout, their words for the traits, and the clock-0 slot of the run in memory.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm> // std::find
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/charts.h"
#include "model/model.h"
#include "output/output.h"
#include "run/run.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Writes text to path as it is (no line-end translation).
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The whole file at path.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// A population data file as the program writes it: two heading lines, then per column one line
// per replicate, every line ending in a tab and eol. value(c, r, s) gives the numbers.
template <class F>
std::string PopulationText(const std::vector<std::string>& columns, int reps, int slots, int step, F value,
                           const char* eol = "\r") {
    std::string t = "Time\t";
    for (int s = 0; s < slots; ++s) t += std::to_string(s) + "\t";
    t += eol;
    t += "Time\t";
    for (int s = 0; s < slots; ++s) t += std::to_string(s * step) + "\t";
    t += eol;
    for (size_t c = 0; c < columns.size(); ++c) {
        for (int r = 1; r <= reps; ++r) {
            t += columns[c] + "\t";
            for (int s = 0; s < slots; ++s) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%g\t", static_cast<double>(value(static_cast<int>(c), r, s)));
                t += buf;
            }
            t += eol;
        }
    }
    return t;
}

const std::vector<std::string> kColumns = {"Speed", "Red Color", "N", "rR", "unused", "dR", "r"};

// N rises in a straight line from 0 at time 0 to 100 at time 100; every other column is 0.5.
double StraightN(int c, int, int s) { return kColumns[c] == "N" ? s * 10.0 : 0.5; }

TEST(PopulationFile, ReadsColumnsReplicatesAndTimes) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    for (const char* eol : {"\r", "\n", "\r\n"}) {
        std::string path = dir + "Run Population Data.txt";
        WriteText(path, PopulationText(kColumns, 3, 4, 20, [](int c, int r, int s) { return c * 100 + r * 10 + s; }, eol));
        PopulationData data;
        std::string error;
        ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
        EXPECT_EQ(data.Replicates, 3);
        EXPECT_EQ(data.Columns, kColumns);
        EXPECT_EQ(data.Times, (std::vector<double>{0, 20, 40, 60}));
        EXPECT_EQ(PopulationValue(data, 2, 3, 1), 231);
        EXPECT_EQ(PopulationColumn(data, "dR"), 5);
        EXPECT_EQ(PopulationColumn(data, "avFit"), -1);
    }
    // A single replicate's undefined values are read, not refused.
    std::string path = dir + "One Population Data.txt";
    WriteText(path, "Time\t1\t\rTime\t10\t\rN\tnan\t\rrR\tinf\t\r");
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
    EXPECT_EQ(data.Replicates, 1);
    EXPECT_TRUE(std::isnan(PopulationValue(data, 0, 1, 0)));
    // A slot a stopped run never reached is an empty cell: missing, read as not-a-number.
    WriteText(path, "Time\t1\t2\t\rTime\t10\t20\t\rN\t5\t7\t\rN\t6\t\t\r");
    ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
    EXPECT_EQ(data.Replicates, 2);
    EXPECT_EQ(PopulationValue(data, 0, 1, 1), 7);
    EXPECT_EQ(PopulationValue(data, 0, 2, 0), 6);
    EXPECT_TRUE(std::isnan(PopulationValue(data, 0, 2, 1)));
}

TEST(PopulationFile, RefusesWhatIsNotPopulationData) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    struct Case {
        const char* name;
        std::string text; // "<none>": the file is not created
        const char* says;
    } cases[] = {
        {"Missing Population Data.txt", "<none>", "cannot open"},
        {"Empty Population Data.txt", "", "empty"},
        {"Blank Population Data.txt", "\r\r  \r", "empty"},
        {"Run Population Data (CV).txt", PopulationText(kColumns, 1, 3, 10, StraightN), "coefficients of variation"},
        {"Run Info.txt", "Vizuraz run information\rFounders\t100\r", "\"Time\" heading lines"},
        {"Headings.txt", "Time\t1\t2\t\rTime\t10\t\rN\t1\t2\t\r", "\"Time\" heading lines"},
        {"Short row.txt", "Time\t1\t2\t\rTime\t10\t20\t\rN\t1\t\r", "line 3 has 1 values"},
        {"Word.txt", "Time\t1\t\rTime\t10\t\rN\tmany\t\r", "\"many\" where a number belongs"},
        {"Groups.txt", "Time\t1\t\rTime\t10\t\rN\t1\t\rN\t1\t\rrR\t1\t\r", "equal groups"},
        {"No N.txt", "Time\t1\t\rTime\t10\t\rrR\t1\t\r", "no \"N\" row"},
    };
    for (const Case& c : cases) {
        std::string path = dir + c.name;
        if (c.text != "<none>") WriteText(path, c.text);
        PopulationData data;
        std::string error;
        EXPECT_FALSE(ReadPopulationFile(path, data, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(path), std::string::npos) << "the message names the file: " << error;
    }
}

TEST(PopulationFile, StemAndFolderOfAPath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* stem;
    } cases[] = {
        {"runs/Sim1 Population Data.txt", "runs/", "Sim1"},
        {"Sim 2 Population Data.txt", "", "Sim 2"},
        {"/data/export.tsv", "/data/", "export"},
        {"notes", "", "notes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(PopulationStem(c.path), c.stem) << c.path;
    }
}

TEST(ChartAxes, TicksAreRoundNumbersCoveringTheRange) {
    struct Case {
        double lo, hi;
        int target;
        std::vector<double> ticks;
    } cases[] = {
        {0, 100, 5, {0, 20, 40, 60, 80, 100}},
        {0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {10, 1000, 4, {200, 400, 600, 800, 1000}},
        {3, 7, 4, {3, 4, 5, 6, 7}},
        {5, 5, 4, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> t = ChartTicks(c.lo, c.hi, c.target);
        ASSERT_EQ(t.size(), c.ticks.size()) << c.lo << ".." << c.hi;
        for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-9) << c.lo << ".." << c.hi;
    }
}

// Whether the pixel at x, y of an RGB24 image is close to palette colour k.
bool PixelIs(cairo_surface_t* img, int x, int y, int k) {
    const unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    double rgb[3];
    ChartColour(k, rgb);
    int want[3] = {int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255)};
    int got[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(want[i] - got[i]) > 40) return false;
    return true;
}

// Whether colour k is found within 2 pixels of x, y.
bool NearPixelIs(cairo_surface_t* img, double x, double y, int k) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (PixelIs(img, int(std::lround(x)) + dx, int(std::lround(y)) + dy, k)) return true;
    return false;
}

TEST(RunCharts, PngShowsAStraightLineWhereTheDataPutsIt) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    std::string path = dir + "Line Population Data.txt";
    WriteText(path, PopulationText(kColumns, 1, 11, 10, StraightN));
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
    std::vector<std::string> written;
    ASSERT_TRUE(WritePopulationCharts(data, dir, "Line", written, error)) << error;
    for (const char* name : {"Population", "Alleles", "Rates"})
        for (const char* ext : {".png", ".svg"}) {
            std::string file = dir + "Line Chart " + name + ext;
            EXPECT_NE(std::find(written.begin(), written.end(), file), written.end()) << file;
            EXPECT_GT(ReadText(file).size(), 1000u) << file;
        }

    cairo_surface_t* img = cairo_image_surface_create_from_png((dir + "Line Chart Population.png").c_str());
    ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(img), 1200);
    ASSERT_EQ(cairo_image_surface_get_height(img), 800);
    cairo_surface_flush(img);
    double rect[4], range[4];
    ChartPanelFrame(PopulationChart(data, "Line"), 1200, 800, 0, rect, range);
    EXPECT_EQ(std::vector<double>(range, range + 4), (std::vector<double>{0, 100, 0, 100}));
    ASSERT_GT(rect[2], 600); // the plot takes most of the picture
    ASSERT_GT(rect[3], 400);
    for (double t : {5.0, 25.0, 50.0, 75.0, 95.0}) {
        double x = rect[0] + t / 100 * rect[2];
        double y = rect[1] + rect[3] - t / 100 * rect[3];
        EXPECT_TRUE(NearPixelIs(img, x, y, 0)) << "line missing at time " << t;
        double mirrored = rect[1] + t / 100 * rect[3];
        if (std::fabs(mirrored - y) > 20) {
            EXPECT_FALSE(NearPixelIs(img, x, mirrored, 0)) << "line upside down at " << t;
        }
        EXPECT_FALSE(NearPixelIs(img, x, y - 30, 0)) << "line too thick or misplaced at " << t;
    }
    cairo_surface_destroy(img);
}

// Whether text is well-formed XML as far as tags go: every element closed in order, one root.
bool WellFormedXml(const std::string& text, std::string& why) {
    std::vector<std::string> open;
    size_t i = 0;
    int roots = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        size_t end = i + 1;
        char quote = 0;
        while (end < text.size() && (quote || text[end] != '>')) {
            if (quote && text[end] == quote) quote = 0;
            else if (!quote && (text[end] == '"' || text[end] == '\'')) quote = text[end];
            ++end;
        }
        if (end >= text.size()) return why = "unterminated tag", false;
        std::string tag = text.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') {
            std::string name = tag.substr(1);
            if (open.empty() || open.back() != name) return why = "unexpected </" + name + ">", false;
            open.pop_back();
            continue;
        }
        std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        if (open.empty()) ++roots;
        if (tag.back() != '/') open.push_back(name);
    }
    if (!open.empty()) return why = "<" + open.back() + "> never closed", false;
    if (roots != 1) return why = "root elements: " + std::to_string(roots), false;
    return true;
}

TEST(RunCharts, SvgIsWellFormedAndSized) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    PopulationData data;
    std::string error;
    std::string path = dir + "S Population Data.txt";
    WriteText(path, PopulationText(kColumns, 2, 6, 10, StraightN));
    ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
    std::vector<std::string> written;
    ASSERT_TRUE(WritePopulationCharts(data, dir, "S", written, error)) << error;
    for (const char* name : {"Population", "Alleles", "Rates"}) {
        std::string svg = ReadText(dir + "S Chart " + name + ".svg");
        std::string why;
        EXPECT_TRUE(WellFormedXml(svg, why)) << name << ": " << why;
        EXPECT_NE(svg.find("<svg"), std::string::npos) << name;
    }
    std::string svg = ReadText(dir + "S Chart Population.svg");
    EXPECT_NE(svg.find("width=\"1200\""), std::string::npos);
    EXPECT_NE(svg.find("height=\"800\""), std::string::npos);
}

TEST(RunCharts, UnwritableFolderIsReported) {
    PopulationData data;
    std::string error;
    TempFolder folder;
    const std::string& dir = folder.Path;
    WriteText(dir + "U Population Data.txt", PopulationText(kColumns, 1, 3, 10, StraightN));
    ASSERT_TRUE(ReadPopulationFile(dir + "U Population Data.txt", data, error)) << error;
    std::vector<std::string> written;
    EXPECT_FALSE(WritePopulationCharts(data, "/nonexistent-folder/", "U", written, error));
    EXPECT_NE(error.find("/nonexistent-folder/U Chart Population.png"), std::string::npos) << error;
    EXPECT_TRUE(written.empty());
    // The runner's entry point reads the file by folder and stem and reports by status.
    EXPECT_EQ(WriteRunCharts(dir.c_str(), "U"), 0);
    EXPECT_EQ(WriteRunCharts(dir.c_str(), "Nothing here"), 2);
}

TEST(ChartLayout, PanelsOfAChartShareTheirXPositions) {
    // Rates of a few hundredths beside rates in the ten thousands: tick labels of very different widths.
    TempFolder folder;
    std::string path = folder.Path + "Wide Population Data.txt";
    WriteText(path, PopulationText(kColumns, 2, 5, 10, [](int c, int r, int s) {
        return kColumns[c] == "dR" ? 12345.0 * r + s : kColumns[c] == "rR" ? 0.01 * s : 0.5;
    }));
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
    data.Times = {10, 20, 30, 40, 50}; // a file begins at its first output time
    Chart rates = RatesChart(data, "Wide");
    Chart grid = AllelesChart(data, "Wide"); // two traits side by side, ticks 0..1
    grid.Panels.push_back(rates.Panels[1]);  // the death rate below the first
    grid.PanelColumns = 2;
    Chart deathsAlone = rates;
    deathsAlone.Panels.erase(deathsAlone.Panels.begin());
    struct Case {
        const char* what;
        const Chart& chart;
        int upper, lower;
    } cases[] = {
        {"rates: reproduction above death", rates, 0, 1},
        {"grid: a trait above the death rate", grid, 0, 2},
    };
    for (const Case& c : cases) {
        double up[4], low[4], alone[4], range[4];
        ChartPanelFrame(c.chart, 1200, 1000, c.upper, up, range);
        EXPECT_EQ(range[0], 0) << c.what << ": the time axis starts at clock 0";
        ChartPanelFrame(c.chart, 1200, 1000, c.lower, low, range);
        ASSERT_GT(low[1], up[1] + up[3]) << c.what << ": one above the other";
        EXPECT_EQ(up[0], low[0]) << c.what << ": left edges";
        EXPECT_EQ(up[0] + up[2], low[0] + low[2]) << c.what << ": right edges";
        // The shared margin is the widest panel's: the death rate's labels still fit.
        ChartPanelFrame(deathsAlone, 1200 / c.chart.PanelColumns, 1000, 0, alone, range);
        EXPECT_GE(low[0] - (c.lower % c.chart.PanelColumns) * 1200.0 / c.chart.PanelColumns, alone[0] - 1) << c.what;
    }
}

TEST(ChartWords, TraitsAreNamedInFull) {
    // Every trait column of a real file has its words, and no two traits share them.
    FreshRun();
    std::set<std::string> titles;
    for (int t = 0; t < kTraitRows; ++t) {
        const char* title = TraitTitle(gIndexName[t]);
        ASSERT_NE(title, nullptr) << gIndexName[t];
        titles.insert(title);
    }
    EXPECT_EQ(titles.size(), static_cast<size_t>(kTraitRows));
    struct Case {
        const char* column, *words;
    } cases[] = {
        {"R Att smLNG", "Attraction to small LNG"},
        {"R Att lgSTR", "Attraction to large STR"},
        {"Red Color", "Red colour"},
        {"Rep Events", "Matings allowed"},
        {"N", "N"},             // not a trait: as the file names it
        {"Mystery", "Mystery"}, // a column this program does not know
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnTitle(c.column), c.words) << c.column;

    // The allele chart's panel titles are the words, in the file's column order.
    TempFolder folder;
    std::string path = folder.Path + "T Population Data.txt";
    WriteText(path, PopulationText({"R Att smLNG", "Mystery", "N"}, 1, 2, 10, StraightN));
    PopulationData data;
    std::string error;
    ASSERT_TRUE(ReadPopulationFile(path, data, error)) << error;
    Chart alleles = AllelesChart(data, "T");
    ASSERT_EQ(alleles.Panels.size(), 2u);
    EXPECT_EQ(alleles.Panels[0].Title, "Attraction to small LNG");
    EXPECT_EQ(alleles.Panels[1].Title, "Mystery");
}

// Runs a small headless run with files in a fresh folder, which it returns.
std::string SmallRun(double stopTime, int replicates) {
    std::string dir = FreshRun();
    SeedRandomGenerator(5);
    gSetVizuraz = 30;
    gFieldX = gFieldY = 1000;
    gBlocksSwitch = 0;
    gStopTime = stopTime;
    gOutputStep = 10;
    gReplicates = replicates;
    gFileOut[kIndividualFiles] = 0;
    HeadlessHooks hooks{nullptr, nullptr, nullptr};
    SetFiles();
    NoGraphics(hooks);
    CloseFiles();
    return dir;
}

TEST(RunCharts, TheRunInMemoryGivesItsChartsTheFoundersAtClockZero) {
    std::string dir = SmallRun(20, 2);
    PopulationData file;
    std::string error;
    ASSERT_TRUE(ReadPopulationFile(dir + "Sim1 Population Data.txt", file, error)) << error;
    ASSERT_EQ(file.Times, (std::vector<double>{10, 20})); // the file itself has no clock-0 row
    PopulationData data = file;
    ASSERT_TRUE(AddStartSlot(data));
    ASSERT_EQ(data.Times, (std::vector<double>{0, 10, 20}));
    const int n = PopulationColumn(data, "N");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(PopulationValue(data, n, r, 0), 30) << "the founders of replicate " << r;
        for (int c = 0; c < kTraitRows; ++c) {
            EXPECT_EQ(PopulationValue(data, c, r, 0), StoredValue(r, 0, c)) << data.Columns[c];
            EXPECT_GT(PopulationValue(data, c, r, 0), 0) << data.Columns[c];
        }
        // Rates need time to pass: none at clock 0.
        for (const char* rate : {"rR", "dR", "r"})
            EXPECT_TRUE(std::isnan(PopulationValue(data, PopulationColumn(data, rate), r, 0))) << rate;
        // Everything the file holds is where it was, one slot later.
        for (size_t c = 0; c < data.Columns.size(); ++c)
            for (int s = 0; s < 2; ++s) {
                double a = PopulationValue(file, static_cast<int>(c), r, s);
                double b = PopulationValue(data, static_cast<int>(c), r, s + 1);
                EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << data.Columns[c] << " slot " << s;
            }
    }
    EXPECT_FALSE(AddStartSlot(data)) << "a second clock-0 slot";
    Chart population = PopulationChart(data, "Sim1");
    EXPECT_EQ(population.Panels[0].Lines[1].X.front(), 0);
    EXPECT_EQ(population.Panels[0].Lines[1].Y.front(), 30);

    // A file that is not the run in memory is drawn as it is.
    std::string other = dir + "Other Population Data.txt";
    WriteText(other, PopulationText(kColumns, 2, 2, 10, StraightN));
    ASSERT_TRUE(ReadPopulationFile(other, data, error)) << error;
    data.Times = {10, 20};
    EXPECT_FALSE(AddStartSlot(data));
    EXPECT_EQ(data.Times.size(), 2u);
    EXPECT_EQ(WriteRunCharts(dir.c_str(), "Sim1", true), 0);

    // A run that reached no output time after clock 0: its file begins at clock 0 already.
    dir = SmallRun(1, 1);
    ASSERT_TRUE(ReadPopulationFile(dir + "Sim1 Population Data.txt", data, error)) << error;
    EXPECT_EQ(data.Times, std::vector<double>{0});
    EXPECT_FALSE(AddStartSlot(data));
}

} // namespace
