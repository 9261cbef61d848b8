#pragma once
// The "Route" window: the waypoints of a planned flight in order, taken from
// the pick lists. Each row shows a waypoint and, from the second on, the leg
// into it (true and magnetic course, distance); the line below the list the
// total distance. The window edits the route of the chart model directly;
// "Draw route" says whether the chart draws it.

#include "render/route.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class routebox final : public QWidget
{
public:
    static constexpr char windowName[] = "routebox";

    routebox();

    QTreeWidget* Lroute;  // the waypoints: name, and the leg into it
    QPushButton* Cadd;    // "Add": the entry selected in the picked list last used
    QPushButton* Cremove; // "Remove": the selected waypoint
    QPushButton* Cup;     // "Up"
    QPushButton* Cdown;   // "Down"
    QPushButton* Cclear;  // "Clear": the whole route
    QCheckBox* Ckroute;   // "Draw route"
    QLabel* Ltotal;       // the total distance
    QPushButton* cclose;  // "Close": hides the window

    // Shows the route of the chart model afresh (after a settings load or a
    // change of the chart date), keeping the selected row.
    void showRoute();
    // Appends waypoints to the route, as "Add" appends one, and shows it.
    void append(const std::vector<RouteWaypoint>& waypoints);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void add();
    void removeSelected();
    void moveSelected(int by);
    void clear();
    int selectedRow() const;
    // After a change of the waypoints: "Draw route" is ticked when the route
    // comes to two waypoints, and the rows are shown again.
    void changed(int previousCount, int selectRow);
};
