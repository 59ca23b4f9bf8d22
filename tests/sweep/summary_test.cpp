// summary_test.cpp: the means and 95 % intervals of the summary charts, and the shaded bands.
#include "sweep/sweep.h"

#include "charts/charts.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h> // mkdir

#include <cmath>
#include <fstream>

namespace {

// A population data file of one replicate per row group: "Time" headings, then per column one
// line per replicate, tab-ended, carriage returns, as the runs write it.
void WritePopulation(const std::string& path, const std::vector<double>& times,
                     const std::vector<std::pair<std::string, std::vector<std::vector<double>>>>& columns) {
    std::ofstream out(path, std::ios::binary);
    out << "Time\t";
    for (size_t s = 0; s < times.size(); s++) out << s << "\t";
    out << "\rTime\t";
    for (double t : times) out << t << "\t";
    out << "\r";
    for (const auto& [name, reps] : columns)
        for (const std::vector<double>& rep : reps) {
            out << name << "\t";
            for (double v : rep) out << v << "\t";
            out << "\r";
        }
}

TEST(SummaryCharts, MeansOverRunsAndReplicatesLeaveOutDeadPopulationsFrequencies) {
    Experiment exp;
    std::string error;
    ASSERT_TRUE(ParseExperiment("name = \"S\"\nseed = 1\nrepetitions = 2\n[vary]\nbMateRed = [0, 1]\n", "s.toml",
                                &exp, &error)) << error;
    TempFolder folder;
    // Combination bMateRed=0: run 1 has two replicates, run 2 one that dies out at the third time.
    // Combination bMateRed=1: only run 3 has data (run 4 failed).
    const std::vector<double> times = {10, 20, 30};
    const std::vector<std::vector<std::pair<std::string, std::vector<std::vector<double>>>>> runs = {
        {{"Red Color", {{0.8, 0.8, 0.8}, {0.6, 0.6, 0.6}}}, {"N", {{10, 20, 30}, {30, 20, 10}}}},
        {{"Red Color", {{0.4, 0.4, 0}}}, {"N", {{5, 5, 0}}}},
        {{"Red Color", {{0.5, 0.5, 0.5}}}, {"N", {{1, 2, 3}}}},
    };
    for (size_t r = 0; r < runs.size(); r++) {
        std::string dir = folder.Path + RunFolderName(static_cast<int>(r) + 1);
        mkdir(dir.c_str(), 0777);
        WritePopulation(dir + "/S Population Data.txt", times, runs[r]);
    }
    Chart population, alleles;
    ASSERT_TRUE(SummaryCharts(exp, folder.Path, &population, &alleles));
    ASSERT_EQ(population.Legend.size(), 2u);
    EXPECT_EQ(population.Legend[0].Label, "bMateRed=0");
    EXPECT_EQ(population.Legend[1].Label, "bMateRed=1");
    ASSERT_EQ(alleles.Panels.size(), 1u); // the traits are the columns before N
    EXPECT_EQ(alleles.Panels[0].Title, "Red colour"); // the trait in words, not the column name

    const ChartLine& n = population.Panels[0].Lines[0];
    EXPECT_EQ(n.X, times);
    EXPECT_NEAR(n.Y[0], 15, 1e-12);       // (10 + 30 + 5) / 3
    EXPECT_NEAR(n.Y[2], 40.0 / 3, 1e-12); // the dead population counts in N, as 0
    const ChartLine& red = alleles.Panels[0].Lines[0];
    EXPECT_NEAR(red.Y[0], 0.6, 1e-12);    // (0.8 + 0.6 + 0.4) / 3
    EXPECT_NEAR(red.Y[2], 0.7, 1e-12);    // but not in the frequencies: its 0 is no frequency
    const ChartBand& band = alleles.Panels[0].Bands[0];
    EXPECT_NEAR(band.High[2] - red.Y[2], 12.706 * 0.1, 1e-9); // sd 0.1414 of two, / sqrt 2
    // One run alone: a mean without an interval.
    EXPECT_NEAR(alleles.Panels[0].Lines[1].Y[1], 0.5, 1e-12);
    EXPECT_TRUE(std::isnan(alleles.Panels[0].Bands[1].High[1]));
}

TEST(SummaryCharts, MeanAndIntervalOfTheFiniteValues) {
    struct Case {
        std::vector<double> values;
        double mean, half; // NaN: none
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, 4.303 / std::sqrt(3.0)},        // sd 1, t with 2 degrees of freedom
        {{1, 2, NAN, 3}, 2, 4.303 / std::sqrt(3.0)},   // a replicate that stopped early is left out
        {{10, 10, 10, 10}, 10, 0},
        {{4, 8}, 6, 12.706 * std::sqrt(8.0) / std::sqrt(2.0)},
        {{7}, 7, NAN},                                  // one value: no interval
        {{}, NAN, NAN},
    };
    for (const Case& c : cases) {
        double mean, half;
        MeanInterval(c.values, &mean, &half);
        if (std::isnan(c.mean)) EXPECT_TRUE(std::isnan(mean)); else EXPECT_NEAR(mean, c.mean, 1e-12);
        if (std::isnan(c.half)) EXPECT_TRUE(std::isnan(half)); else EXPECT_NEAR(half, c.half, 1e-9);
    }
    EXPECT_DOUBLE_EQ(StudentT95(1), 12.706);
    EXPECT_DOUBLE_EQ(StudentT95(30), 2.042);
    EXPECT_DOUBLE_EQ(StudentT95(35), 2.042); // between rows: the lower row's, the wider interval
    EXPECT_DOUBLE_EQ(StudentT95(100000), 1.980);
}

TEST(SummaryCharts, BandIsShadedUnderItsLineAndWidensTheRange) {
    Chart chart;
    ChartPanel panel;
    panel.Lines.push_back({{0, 100}, {50, 50}, 1});
    panel.Bands.push_back({{0, 100}, {20, 20}, {150, 150}, 1});
    chart.Panels.push_back(panel);
    double rect[4], range[4];
    ChartPanelFrame(chart, 800, 600, 0, rect, range);
    EXPECT_GE(range[3], 150); // the band's top is shown, not only the line's

    TempFolder folder;
    std::string path = folder.Path + "band.png", error;
    ASSERT_TRUE(WriteChartPng(chart, 800, 600, path, error)) << error;
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(img);
    auto pixel = [&](double y) {
        int X = static_cast<int>(rect[0] + rect[2] / 2);
        int Y = static_cast<int>(rect[1] + rect[3] - (y - range[2]) / (range[3] - range[2]) * rect[3]);
        const unsigned char* p = cairo_image_surface_get_data(img) + Y * cairo_image_surface_get_stride(img) + X * 4;
        return std::vector<int>{p[2], p[1], p[0]};
    };
    double rgb[3];
    ChartColour(1, rgb);
    std::vector<int> inside = pixel(100), outside = pixel(range[2] + (range[3] - range[2]) * 0.97);
    // Outside the band: white (or a light grid line); inside: tinted toward the line's colour.
    for (int i = 0; i < 3; i++) EXPECT_GE(outside[i], 200) << i;
    int tint = 0;
    for (int i = 0; i < 3; i++) tint += std::abs(inside[i] - 255) > 20;
    EXPECT_GT(tint, 0) << "no shading inside the band";
    for (int i = 0; i < 3; i++) EXPECT_GT(inside[i], rgb[i] * 255 - 5) << "band as dark as its line";
    cairo_surface_destroy(img);
}

} // namespace
