// output.h: the output file set, the population data store and the individual data rows.
#pragma once

#include "model/model.h"

// Writes v's individual-data row (cause of death already set) when that file is on.
void OutputVibbetData(Vibbet& v);
