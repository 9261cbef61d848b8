#pragma once
// The coordinate window: the chart origin and the size of the drawn range.
// Edits stay in the window until OK, which stores them in the chart state,
// fits the range to the page and, when the origin changed or no table has been
// built yet, rebuilds the projection table. Cancel hides it and changes nothing.

#include "entry/rangefields.h"
#include "shell/activation.h"

#include <QWidget>
#include <memory>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class axisinput final : public QWidget, public ActivationAware
{
public:
    static constexpr char windowName[] = "axisinput";

    // What the origin and height fields hold when the window is loaded.
    static constexpr char INITIAL_LATITUDE[] = "0";
    static constexpr char INITIAL_LONGITUDE[] = "0";
    static constexpr char INITIAL_HEIGHT[] = "10";

    axisinput();
    ~axisinput() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Tlat;
    QLineEdit* Tlon;
    QRadioButton* Onorth;
    QRadioButton* Osouth;
    QRadioButton* Oeast;
    QRadioButton* Owest;
    QFrame* Line1;
    QLabel* Label4;
    QLineEdit* Ttakasa;
    QRadioButton* Otakasadeg;
    QRadioButton* Otakasakm;
    QRadioButton* Otakasanm;
    QLabel* Label5;
    QLineEdit* Thaba;
    QRadioButton* Ohabadeg;
    QRadioButton* Ohabakm;
    QRadioButton* Ohabanm;
    QPushButton* cchange;
    QPushButton* ccancel;
    // "Scale 1:": the range height that puts the chart on this scale on the
    // printer page (height = scale x page height / 111.1 km a degree), set
    // when the field is left; a height typed shows its scale here.
    QLabel* Label6;
    QLineEdit* Tscale;

    // The values being edited; the chart state gets them at OK.
    double entryLat = 0;       // latitude without sign, 0 to 90
    double entryLon = 0;       // longitude without sign, 0 to 180
    double entryHeightDeg = 0; // height of the range, chart units
    double entryWidthDeg = 0;  // width of the range, chart units

    // Loads the window from the chart state: whatever was typed and not
    // confirmed is replaced.
    void activated() override;

private:
    void latitudeLeft();
    void longitudeLeft();
    void confirm();
    void scaleLeft();
    void showScale();

    bool m_settingScale = false;

    std::unique_ptr<RangeFields> m_range;
};
