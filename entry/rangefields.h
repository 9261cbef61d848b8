#pragma once
// The range fields that the coordinate window and the draw-settings window
// carry under the same names: the height Ttakasa and the width Thaba, each with
// its unit buttons DEG, Km and NM. Behind the fields stand a held height and a
// held width in chart units (degrees of arc) and a reference latitude; each
// window supplies its own.

#include "shell/formcontrols.h"

#include <QString>
#include <functional>

class QLineEdit;
class QRadioButton;
class QWidget;

inline constexpr double KM_PER_DEGREE = 111.1; // kilometres per chart unit
inline constexpr double NM_PER_DEGREE = 60.1;  // nautical miles per chart unit (not 60)
// Latitudes nearer the pole count as this one when a width is given in degrees
// of longitude, so the number shown stays finite.
inline constexpr double WIDTH_LAT_LIMIT = 89;

// The length of one degree of longitude at `lat`, in chart units.
double lonDegreeLength(double lat);

// Gives the range the proportions of the printer page: the dimension that is
// larger relative to the page stays, the other is enlarged to match it (equal
// sides keep the height). Re-reads the page metrics first.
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

enum class RangeUnit
{
    Deg,
    Km,
    Nm,
};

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
