#pragma once
// The option window: for each group of settings a "Load" box (put the stored
// values back at the next start) and a "save" box (refresh them in the
// settings file at exit). The boxes do nothing by themselves; the settings
// file reads them at exit and sets them at start.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

class optionbox final : public QWidget
{
public:
    static constexpr char windowName[] = "optionbox";

    optionbox();

    QLabel* Label1;
    std::array<QCheckBox*, 10> Cl; // "Load" of groups 0 to 9
    std::array<QCheckBox*, 10> C;  // "save" of groups 0 to 9, captioned with the group
    QFrame* Line1;
    QCheckBox* Clwindow; // "Load" of the window positions
    QCheckBox* Cswindow; // "save" of the window positions
    // Below them, the layers added to the chart (the base map): a row whose
    // boxes, like its values, are kept in kartovo.ini.
    QCheckBox* Cllayers; // "Load" of the chart layers
    QCheckBox* Cslayers; // "save" of the chart layers
    QCheckBox* Cllist;   // "Load" of the pick lists, ticked at the first run
    QCheckBox* Cslist;   // "save" of the pick lists, ticked at the first run
    QPushButton* Cclose;
};
