// chart_draw.cpp: draws line charts with axes, ticks, titles and a legend, to PNG, SVG or a window.
#include "charts/charts.h"

#include <cairo-svg.h> // cairo_svg_surface_create

#include <algorithm>
#include <cmath>
#include <cstdio> // std::snprintf

namespace {

const char* kFont = "DejaVu Sans";
const double kHalfTurn = 3.14159265358979323846; // radians

// Sizes and places shared by the drawing and by ChartPanelFrame.
struct ChartLayout {
    double u;            // base font size of the titles and legend, pixels
    double pu;           // font size inside the panels
    double titleH;       // height of the title band
    double legendH;      // height of the legend band
    double legendRowH;   // height of one legend row
    double xLabelH;      // height of the x-axis label band
    double gridTop;      // top of the panel grid
    int rows, cols;      // panel grid
    double cellW, cellH; // one panel cell
    double left;         // from a cell's left edge to its plot area, the same for every panel
};

// Finite minimum and maximum of the X (useX) or Y values of lines; false when there are none.
bool DataRange(const std::vector<ChartLine>& lines, bool useX, double& lo, double& hi) {
    bool any = false;
    for (const ChartLine& line : lines) {
        const std::vector<double>& v = useX ? line.X : line.Y;
        for (double d : v) {
            if (!std::isfinite(d)) continue;
            if (!any) lo = hi = d;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
            any = true;
        }
    }
    return any;
}

// The step of about target intervals from lo to hi: 1, 2 or 5 times a power of ten.
double NiceStep(double lo, double hi, int target) {
    double raw = (hi - lo) / std::max(1, target);
    if (!(raw > 0)) return 1;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    double m = raw / p;
    return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * p;
}

// The text of a tick value: short, without float noise.
std::string TickText(double v, double step) {
    if (std::fabs(v) < step * 1e-6) v = 0;
    char buf[32];
    if (std::fabs(v) < 1e7 && step >= 1 && v == std::round(v))
        std::snprintf(buf, sizeof buf, "%.0f", v); // 20000, not 2e+04
    else
        std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// Estimated width of text in a font of size fs (the layout must not depend on a drawing context).
double TextWidth(const std::string& text, double fs) {
    return 0.6 * fs * static_cast<double>(text.size());
}

// Rows of the legend when it is laid out across width w with font size u.
int LegendRows(const Chart& chart, double w, double u) {
    if (chart.Legend.empty()) return 0;
    int rows = 1;
    double x = u;
    for (const ChartKey& k : chart.Legend) {
        double ew = 2.2 * u + TextWidth(k.Label, u) + 1.5 * u;
        if (x + ew > w - u && x > u) {
            ++rows;
            x = u;
        }
        x += ew;
    }
    return rows;
}

void PanelYRange(const ChartPanel& panel, double& y0, double& y1);
double YTickWidth(double y0, double y1, double pu);

// The room left of panel's plot area for its tick labels and its y label.
double PanelLeftMargin(const ChartPanel& panel, double pu) {
    double y0, y1;
    PanelYRange(panel, y0, y1);
    return YTickWidth(y0, y1, pu) + 1.0 * pu + (panel.YLabel.empty() ? 0 : 1.8 * pu) + 0.4 * pu;
}

// Lays out the bands and the panel grid of chart on a width x height picture.
// NOTE: every panel gets the widest panel's left margin, so that panels above each other share
// their x positions and their time ticks line up, whatever the width of their y tick labels.
ChartLayout Layout(const Chart& chart, double width, double height) {
    ChartLayout L;
    L.u = chart.FontScale * std::max(8.0, std::min(width / 70, height / 45));
    L.titleH = chart.Title.empty() ? 0.5 * L.u : 2.2 * L.u;
    L.legendRowH = 1.6 * L.u;
    L.legendH = LegendRows(chart, width, L.u) * L.legendRowH;
    L.xLabelH = chart.XLabel.empty() ? 0.5 * L.u : 1.8 * L.u;
    L.gridTop = L.titleH + L.legendH;
    int n = std::max<int>(1, static_cast<int>(chart.Panels.size()));
    L.cols = std::max(1, std::min(chart.PanelColumns, n));
    L.rows = (n + L.cols - 1) / L.cols;
    L.cellW = width / L.cols;
    L.cellH = std::max(1.0, (height - L.gridTop - L.xLabelH) / L.rows);
    L.pu = std::min(L.u, std::max(6.0, L.cellH / 14));
    L.left = 0;
    for (const ChartPanel& p : chart.Panels) L.left = std::max(L.left, PanelLeftMargin(p, L.pu));
    if (chart.Panels.empty()) L.left = 1.4 * L.pu;
    return L;
}

// The y range panel shows: fixed, or fitted to its data (from 0 when nothing is negative).
void PanelYRange(const ChartPanel& panel, double& y0, double& y1) {
    if (panel.FixedY) {
        y0 = panel.YMin;
        y1 = panel.YMax;
        return;
    }
    // A band widens the range as its line does: an interval must not be cut off.
    std::vector<ChartLine> all = panel.Lines;
    for (const ChartBand& b : panel.Bands) {
        all.push_back({b.X, b.Low, b.Colour});
        all.push_back({b.X, b.High, b.Colour});
    }
    if (!DataRange(all, false, y0, y1)) {
        y0 = 0;
        y1 = 1;
        return;
    }
    if (y0 >= 0) y0 = 0;
    if (y1 <= y0) y1 = y0 + 1;
    double step = NiceStep(y0, y1, 5);
    y1 = std::ceil(y1 / step - 1e-9) * step;
    y0 = std::floor(y0 / step + 1e-9) * step;
}

// The widest y tick label of a panel, for the left margin.
double YTickWidth(double y0, double y1, double pu) {
    double w = 0;
    double step = NiceStep(y0, y1, 5);
    for (double v : ChartTicks(y0, y1, 5)) w = std::max(w, TextWidth(TickText(v, step), pu));
    return w;
}

// The number of x ticks whose labels fit side by side in a plot pw pixels wide: each label is
// centred on its tick, so two neighbours need half of each one's width and a gap between them.
int XTickTarget(double x0, double x1, double pw, double pu) {
    for (int target = 8; target > 1; --target) {
        std::vector<double> ticks = ChartTicks(x0, x1, target);
        double step = NiceStep(x0, x1, target);
        double apart = step / (x1 - x0) * pw; // pixels from one tick to the next
        bool fits = true;
        for (size_t k = 1; k < ticks.size() && fits; ++k) {
            double halves = (TextWidth(TickText(ticks[k - 1], step), pu) + TextWidth(TickText(ticks[k], step), pu)) / 2;
            fits = halves + 1.5 * pu <= apart;
        }
        if (fits) return target;
    }
    return 1;
}

// Sets the source colour of palette entry i.
void SetColour(cairo_t* cr, int i) {
    double rgb[3];
    ChartColour(i, rgb);
    cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

// Draws text with its anchor at x, y: ax and ay are 0 (left/top), 0.5 (centre) or 1 (right/bottom).
void DrawText(cairo_t* cr, const std::string& text, double x, double y, double ax, double ay) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double h = fe.ascent;
    cairo_move_to(cr, x - ax * ext.x_advance, y + (1 - ay) * h);
    cairo_show_text(cr, text.c_str());
}

// Draws the legend band: a short line of each entry's colour followed by its label.
void DrawLegend(cairo_t* cr, const Chart& chart, double width, const ChartLayout& L) {
    cairo_set_font_size(cr, L.u);
    double x = L.u;
    double y = L.titleH + 0.8 * L.u;
    for (const ChartKey& k : chart.Legend) {
        double ew = 2.2 * L.u + TextWidth(k.Label, L.u) + 1.5 * L.u;
        if (x + ew > width - L.u && x > L.u) {
            x = L.u;
            y += L.legendRowH;
        }
        SetColour(cr, k.Colour);
        cairo_set_line_width(cr, 0.25 * L.u);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 1.6 * L.u, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        DrawText(cr, k.Label, x + 2.2 * L.u, y, 0, 0.5);
        x += ew;
    }
}

// Shades the band of line, translucent in its colour, wherever both its ends are finite.
template <class MapX, class MapY>
void DrawBand(cairo_t* cr, const ChartBand& line, const MapX& mapX, const MapY& mapY) {
    size_t n = std::min({line.X.size(), line.Low.size(), line.High.size()});
    if (n == 0) return;
    double rgb[3];
    ChartColour(line.Colour, rgb);
    cairo_set_source_rgba(cr, rgb[0], rgb[1], rgb[2], 0.22);
    size_t k = 0;
    while (k < n) {
        auto finite = [&](size_t j) {
            return std::isfinite(line.X[j]) && std::isfinite(line.Low[j]) && std::isfinite(line.High[j]);
        };
        if (!finite(k)) {
            k++;
            continue;
        }
        size_t end = k;
        while (end < n && finite(end)) end++;
        for (size_t j = k; j < end; j++) cairo_line_to(cr, mapX(line.X[j]), mapY(line.High[j]));
        for (size_t j = end; j-- > k;) cairo_line_to(cr, mapX(line.X[j]), mapY(line.Low[j]));
        cairo_close_path(cr);
        cairo_fill(cr);
        k = end;
    }
}

// Draws a panel's title centred over its plot at x, baseline y, within its cell: a title wider
// than the cell ("Attraction to medium SHT" in a grid of six) gets a smaller font, and one wider
// than the plot is moved in from the cell's edges, so that neighbouring titles never overlap.
void DrawPanelTitle(cairo_t* cr, const std::string& title, double cellX, double cellW, double x, double y,
                    double pu) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, title.c_str(), &ext);
    const double pad = 0.3 * pu;
    const double room = std::max(1.0, cellW - 2 * pad);
    double w = ext.x_advance;
    if (w > room) {
        cairo_matrix_t fm;
        cairo_get_font_matrix(cr, &fm);
        cairo_set_font_size(cr, fm.xx * room / w);
        w = room;
    }
    double left = std::min(std::max(x - w / 2, cellX + pad), cellX + cellW - pad - w);
    DrawText(cr, title, left, y, 0, 1);
}

// Draws one panel: frame, grid lines, ticks with labels, title, y label and curves.
void DrawPanel(cairo_t* cr, const Chart& chart, double width, double height, int i, const ChartLayout& L) {
    const ChartPanel& panel = chart.Panels[i];
    double rect[4], range[4];
    ChartPanelFrame(chart, width, height, i, rect, range);
    const double px = rect[0], py = rect[1], pw = rect[2], ph = rect[3];
    const double x0 = range[0], x1 = range[1], y0 = range[2], y1 = range[3];
    auto mapX = [&](double x) { return px + (x - x0) / (x1 - x0) * pw; };
    auto mapY = [&](double y) { return py + ph - (y - y0) / (y1 - y0) * ph; };
    const double pu = L.pu;

    cairo_set_font_size(cr, pu);
    cairo_set_line_width(cr, std::max(0.5, pu / 16));
    const int xTarget = XTickTarget(x0, x1, pw, pu);
    double xstep = NiceStep(x0, x1, xTarget);
    for (double t : ChartTicks(x0, x1, xTarget)) {
        double X = std::round(mapX(t)) + 0.5;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, X, py);
        cairo_line_to(cr, X, py + ph);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, X, py + ph);
        cairo_line_to(cr, X, py + ph + 0.35 * pu);
        cairo_stroke(cr);
        DrawText(cr, TickText(t, xstep), X, py + ph + 0.5 * pu, 0.5, 0);
    }
    double ystep = NiceStep(y0, y1, 5);
    for (double v : ChartTicks(y0, y1, 5)) {
        double Y = std::round(mapY(v)) + 0.5;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, px, Y);
        cairo_line_to(cr, px + pw, Y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, px - 0.35 * pu, Y);
        cairo_line_to(cr, px, Y);
        cairo_stroke(cr);
        DrawText(cr, TickText(v, ystep), px - 0.5 * pu, Y, 1, 0.5);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, std::round(px) + 0.5, std::round(py) + 0.5, std::round(pw), std::round(ph));
    cairo_stroke(cr);

    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 1.05 * pu);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    DrawPanelTitle(cr, panel.Title, (i % L.cols) * L.cellW, L.cellW, px + pw / 2, py - 0.3 * pu, pu);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (!panel.YLabel.empty()) {
        cairo_save(cr);
        cairo_set_font_size(cr, pu);
        // At the shared margin's edge, so that the y labels of panels above each other line up too.
        cairo_translate(cr, px - L.left + 1.6 * pu, py + ph / 2);
        cairo_rotate(cr, -kHalfTurn / 2);
        DrawText(cr, panel.YLabel, 0, 0, 0.5, 0.5);
        cairo_restore(cr);
    }

    cairo_save(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_clip(cr);
    cairo_set_line_width(cr, std::max(1.0, 0.16 * pu));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Bands first, so that every line is drawn over them.
    for (const ChartBand& band : panel.Bands) DrawBand(cr, band, mapX, mapY);
    for (const ChartLine& line : panel.Lines) {
        SetColour(cr, line.Colour);
        size_t n = std::min(line.X.size(), line.Y.size());
        bool open = false;
        for (size_t k = 0; k < n; ++k) {
            if (!std::isfinite(line.X[k]) || !std::isfinite(line.Y[k])) {
                open = false;
                continue;
            }
            double X = mapX(line.X[k]), Y = mapY(line.Y[k]);
            if (open) {
                cairo_line_to(cr, X, Y);
            } else {
                cairo_move_to(cr, X, Y);
                cairo_line_to(cr, X, Y); // a lone point still shows as a round dot
                open = true;
            }
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace

// The palette colour i as red, green, blue in 0..1 (colour-blind safe; wraps around).
void ChartColour(int i, double rgb[3]) {
    static const unsigned kPalette[kChartColours] = {0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7,
                                                     0xE69F00, 0x56B4E9, 0x000000, 0x999999};
    unsigned c = kPalette[((i % kChartColours) + kChartColours) % kChartColours];
    rgb[0] = ((c >> 16) & 0xFF) / 255.0;
    rgb[1] = ((c >> 8) & 0xFF) / 255.0;
    rgb[2] = (c & 0xFF) / 255.0;
}

// Tick values for an axis from lo to hi: about target steps of 1, 2 or 5 times a power of ten.
std::vector<double> ChartTicks(double lo, double hi, int target) {
    std::vector<double> ticks;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    double step = NiceStep(lo, hi, target);
    double first = std::ceil(lo / step - 1e-9);
    for (double k = first; k * step <= hi + step * 1e-9 && ticks.size() < 100; k += 1) ticks.push_back(k * step);
    return ticks;
}

// Where panel i of chart is drawn on a width x height picture: plot rectangle and data range.
void ChartPanelFrame(const Chart& chart, double width, double height, int i, double rect[4], double range[4]) {
    ChartLayout L = Layout(chart, width, height);
    double x0 = 0, x1 = 1;
    bool any = false;
    for (const ChartPanel& p : chart.Panels) {
        double lo, hi;
        if (!DataRange(p.Lines, true, lo, hi)) continue;
        x0 = any ? std::min(x0, lo) : lo;
        x1 = any ? std::max(x1, hi) : hi;
        any = true;
    }
    // A run starts at clock 0: the time axis does too, also when the first point comes later
    // (a data file begins at its first output time).
    if (x0 > 0) x0 = 0;
    if (x1 <= x0) x1 = x0 + 1;
    double y0 = 0, y1 = 1;
    if (i >= 0 && i < static_cast<int>(chart.Panels.size())) PanelYRange(chart.Panels[i], y0, y1);
    range[0] = x0;
    range[1] = x1;
    range[2] = y0;
    range[3] = y1;

    double pu = L.pu;
    int row = i / L.cols, col = i % L.cols;
    double cellX = col * L.cellW, cellY = L.gridTop + row * L.cellH;
    double left = L.left;
    double top = 1.7 * pu, bottom = 2.0 * pu, right = 1.4 * pu;
    rect[0] = cellX + left;
    rect[1] = cellY + top;
    rect[2] = std::max(1.0, L.cellW - left - right);
    rect[3] = std::max(1.0, L.cellH - top - bottom);
    (void)height;
}

// Draws chart on cr in the rectangle 0,0 .. width,height (white background included).
void DrawChart(cairo_t* cr, double width, double height, const Chart& chart) {
    ChartLayout L = Layout(chart, width, height);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 1.3 * L.u);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (!chart.Title.empty()) DrawText(cr, chart.Title, width / 2, 0.45 * L.u, 0.5, 0);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    DrawLegend(cr, chart, width, L);
    for (size_t i = 0; i < chart.Panels.size(); ++i) DrawPanel(cr, chart, width, height, static_cast<int>(i), L);
    if (!chart.XLabel.empty()) {
        cairo_set_font_size(cr, L.u);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        DrawText(cr, chart.XLabel, width / 2, height - 0.3 * L.u, 0.5, 1);
    }
    cairo_restore(cr);
}

// Writes chart as a PNG image of width x height pixels; on failure says why.
bool WriteChartPng(const Chart& chart, int width, int height, const std::string& path, std::string& error) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    DrawChart(cr, width, height, chart);
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write: " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

// Writes chart as an SVG picture of width x height points; on failure says why.
bool WriteChartSvg(const Chart& chart, int width, int height, const std::string& path, std::string& error) {
    cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), width, height);
    cairo_status_t st = cairo_surface_status(s);
    if (st == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(s);
        DrawChart(cr, width, height, chart);
        cairo_destroy(cr);
        cairo_surface_finish(s);
        st = cairo_surface_status(s);
    }
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write: " + cairo_status_to_string(st);
        return false;
    }
    return true;
}
