// progress_chart.h: the live chart of the replicate in progress, drawn under the progress bars.
#pragma once

#include <cairo.h> // cairo_t

// Forgets the curves (a new run or replicate starts).
void ResetLiveSeries();
// Records population size and allele frequencies when a point is due; true when one was added.
// NOTE: called after every step; does nothing but two compares on most of them.
bool SampleLiveSeries();
// Number of points the curves hold now.
int LiveSeriesPoints();
// Draws the live chart of the replicate in progress into width x height.
void DrawLiveChart(cairo_t* cr, double width, double height);
