/*
 * Defines the single chart state shared by windows and drawing.
 */
#include "shell/chartstate.h"

ChartState chartState;
