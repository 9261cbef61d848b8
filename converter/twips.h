#pragma once
// The converter places its window in twips with the form kit's twipsRect and
// twipsToPixels.

#include "shell/twips.h"
