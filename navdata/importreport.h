#pragma once
// The words that tell the user what an import did: how many entries it added
// to which list, how many lines it skipped and where the first of them is.

#include "navdata/recordimport.h"

#include <QString>

// For example "7,184 entries added to the Airport List; 3 lines skipped
// (first: line 12)." `listCaption` is the caption of the pick-list window the
// entries went to. An import that added nothing says so first, and why; a
// header line skipped says "header line skipped".
QString importReportText(const QString& listCaption, const ImportCounts& counts);

// The message for an import that stopped before the end of its file or was
// refused unread (`counts.stop`); the empty text when it read to the end.
// `shownName` is the file's name as the user sees it.
QString importStopText(const QString& shownName, const QString& listCaption,
                       const ImportCounts& counts);
// True when the file was refused unread: no list is shown for it.
bool importRefused(const ImportCounts& counts);
