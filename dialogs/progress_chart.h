// progress_chart.h: the live chart of the replicate in progress, drawn under the progress bars.
#pragma once

#include <cairo.h> // cairo_t

// Forgets the curves (a new run or replicate starts).
void ResetLiveSeries();
// Records population size and allele frequencies when a point is due; true when one was added.
// NOTE: must be called at every step a point is due (StepsToNextLiveSample tells which) and at the
// first step of every replicate; calls at other steps do nothing.
bool SampleLiveSeries();
// Steps from the current one to the next at which a point is due (at least 1).
int StepsToNextLiveSample();
// Number of points the curves hold now.
int LiveSeriesPoints();
// Draws the live chart of the replicate in progress into width x height.
void DrawLiveChart(cairo_t* cr, double width, double height);
