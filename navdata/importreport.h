#pragma once
// The words that tell the user what an import did: how many entries it added
// to which list, how many lines it skipped and where the first of them is.

#include "navdata/recordimport.h"

#include <QString>

// For example "7,184 entries added to the Airport List; 3 lines skipped
// (first: line 12)." `listCaption` is the caption of the pick-list window the
// entries went to. An import that added nothing says so first, and why.
QString importReportText(const QString& listCaption, const ImportCounts& counts);
