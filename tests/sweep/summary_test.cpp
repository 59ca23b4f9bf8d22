// summary_test.cpp: the means and 95 % intervals of the summary charts, and the shaded bands.
#include "sweep/sweep.h"

#include "charts/charts.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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
