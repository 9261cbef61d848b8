#pragma once
// Making a point the chart origin: the coordinate window's OK and a pick
// list's "Set to Origin point" both end here.

#include <QString>

class QWidget;

// Stores (lat, lon) as the chart origin as given (no folding of the
// longitude), rebuilds the projection table around it, marks the table
// current and enables Display and Print. `window` shows the hourglass pointer
// while the table is filled. `label` names the point (a pick list's entry),
// empty for typed coordinates: the chart's title on paper.
void confirmOrigin(QWidget& window, double lat, double lon, const QString& label = {});
