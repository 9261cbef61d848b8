#pragma once
// The range fields that the coordinate window and the draw-settings window
// carry under the same names: the height Ttakasa and the width Thaba, each with
// its unit buttons DEG, Km and NM. Behind the fields stand a held height and a
// held width in chart units (degrees of arc) and a reference latitude; each
// window supplies its own.

#include "entry/rangeunits.h"
#include "shell/formcontrols.h"

#include <QString>
#include <functional>

class QLineEdit;
class QRadioButton;
class QWidget;

// Gives the range the proportions of the printer page, measured afresh: the
// page rule of rangeunits.h on the page readPageMetrics reports now.
void fitRangeToPage(double& height, double& width);

// The unit buttons of one range field.
struct UnitButtons
{
    QRadioButton* deg;
    QRadioButton* km;
    QRadioButton* nm;
};

// The frame "Unit" of a range field at `place` in `parent`: the exclusive
// buttons "DEG", "Km" and "NM" stacked from the top, named as given, DEG
// selected.
UnitButtons makeUnitFrame(QWidget& parent, TwipsRect place, const char* degName, const char* kmName,
                          const char* nmName);

// Names the two frames "Unit" for a screen reader: "Height unit" and "Width
// unit", which the captions alone do not tell apart.
void nameUnitFrames(const UnitButtons& heightUnits, const UnitButtons& widthUnits);

class RangeFields
{
public:
    struct Controls
    {
        QLineEdit* Ttakasa;
        QRadioButton* Otakasadeg;
        QRadioButton* Otakasakm;
        QRadioButton* Otakasanm;
        QLineEdit* Thaba;
        QRadioButton* Ohabadeg;
        QRadioButton* Ohabakm;
        QRadioButton* Ohabanm;
    };

    // Handles the fields' LostFocus and the unit buttons' GotFocus. The held
    // values belong to the window and must outlive this object, and the window
    // drops its focus handlers before this object goes (dropFocusHandlers).
    RangeFields(const Controls& controls, double& heldHeight, double& heldWidth,
                std::function<double()> referenceLat);

    // Writes the held height and width into the fields, each in its unit.
    void showRange();

    RangeUnit heightUnit() const;
    RangeUnit widthUnit() const;

private:
    void heightEntered();
    void widthEntered();
    QString heightText(RangeUnit unit) const;
    QString widthText(RangeUnit unit) const;

    Controls m_controls;
    double& m_height;
    double& m_width;
    std::function<double()> m_referenceLat;
};
