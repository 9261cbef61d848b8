#pragma once
// The order of the pick lists' Sort: labels ascending, case ignored, in the
// collation of the user's locale, labels that compare equal in the order they
// had.
//
// The order is that of QCollator (case-insensitive) and its sort keys. Those
// keys cannot be read as bytes, and comparing a million of them, each in an
// allocation of its own, waits on memory more than it compares. So the keys
// are made here with the same ICU collator QCollator opens for the locale, the
// same settings, into one block of bytes; the sort compares their first eight
// bytes as one number and looks further only when those are equal. In the C
// locale, where QCollator compares character codes, the keys are the
// case-folded labels.

#include "navdata/textlist.h"

#include <QLocale>
#include <vector>

// The indices of `labels` in ascending order of their collation in
// `locale` (the locale of a default QCollator: QLocale().collation()).
std::vector<int> ascendingByLabel(const TextList& labels, const QLocale& locale);
