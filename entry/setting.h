#pragma once
// The draw-settings window: everything about how the chart is drawn. It has no
// OK: the range fields write the chart state when a field loses the focus, the
// interval and auxiliary-line buttons write it when selected, and every other
// control is read by the drawing at the moment it draws.

#include "entry/rangefields.h"
#include "shell/activation.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Grid interval in degrees and auxiliary division of a degree, by the index of
// the button of Olineint and Oauxdiv.
inline constexpr std::array<std::int16_t, 4> GRID_STEPS = {1, 2, 5, 10};
inline constexpr std::array<std::int16_t, 4> AUX_DIVISIONS = {1, 2, 3, 6};

class setting final : public QWidget, public ActivationAware
{
public:
    static constexpr char windowName[] = "setting";

    // The interval and auxiliary-line buttons selected when the window is
    // loaded.
    static constexpr std::size_t INITIAL_LINE_INTERVAL = 0;
    static constexpr std::size_t INITIAL_AUX_DIVISION = 0;

    setting();
    ~setting() override;

    QPushButton* Command1; // "Printer setup"
    QPushButton* cclose;

    // Frame "Draw Range"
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

    // Frame "Origin Position": where the origin lies in the drawn rectangle.
    QRadioButton* olefttop;
    QRadioButton* otop;
    QRadioButton* orighttop;
    QRadioButton* oleft;
    QRadioButton* ocenter;
    QRadioButton* oright;
    QRadioButton* oleftbtm;
    QRadioButton* obtm;
    QRadioButton* orightbtm;

    // Frame "Lat,Lon Value draw": the edges that get latitude/longitude values.
    QCheckBox* Cktop;
    QCheckBox* Ckleft;
    QCheckBox* Ckright;
    QCheckBox* Ckbottom;

    QCheckBox* Ckscale; // "Scale draw"

    std::array<QRadioButton*, 4> Olineint; // frame "Lat,Lon interval"
    std::array<QRadioButton*, 4> Oauxdiv;  // frame "Aux Line division"

    // Frame "Airport , VOR , NDB  draw  Format": one row per kind.
    std::array<QLabel*, 4> Label1; // [0] "Line Length", [1..3] the row titles
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label6;
    QLabel* Label7;
    QCheckBox* ckapt;
    QCheckBox* ckvor;
    QCheckBox* ckndb;
    QLineEdit* llapt;
    QLineEdit* llvor;
    QLineEdit* llndb;
    QLineEdit* laapt;
    QLineEdit* lavor;
    QLineEdit* landb;
    QLineEdit* fsapt;
    QLineEdit* fsvor;
    QLineEdit* fsndb;
    // Below the rows: whether the labels are placed so that they keep apart.
    QCheckBox* ckapart; // "Keep labels apart"

    // The second page, over the first: the options added to the chart
    // beyond the first page's. Each goes there in a group of its own, a frame
    // placed in twips like those of the first page (makeFrame(*morePage,
    // ...)), and each control carries its caption as its accessible name.
    // "More >>" shows the page and becomes "<< Back", which shows the first
    // page again; "Printer setup" and "Close" stay on top of both pages.
    QWidget* morePage;
    QLabel* moreCaption;
    QPushButton* cmore;
    // On the second page, each in a frame of its own; all ticked at start.
    QCheckBox* cksymbols;    // "Aeronautical symbols"
    QCheckBox* ckhemisphere; // "Hemisphere letters"
    QCheckBox* ckroundscale; // "Round scale bar"
    QCheckBox* ckfitgrid;    // "Fit grid to page"
    // Under the interval buttons: what "Fit grid to page" leaves out of the
    // printed page, and why; empty while the chosen grid is drawn.
    QLabel* Lgridfit;

    // Says under the interval buttons what the grid of the chart model
    // leaves out on paper.
    void showGridFit();
    // In the "Chart layers" group of the second page; ticked at the first run.
    QCheckBox* ckbasemap; // "Base map"

    // Second page, frame "Range rings": "Rings every" NM (0 none).
    QLabel* Lrings;
    QLineEdit* Trings;
    // Frame "Magnetic variation": "Isogonic lines", and the chart date of
    // the variation (today when the window is loaded), with a note beside it
    // when the date is not one the model is made for.
    QCheckBox* ckisogonic;
    QLabel* Ldate;
    QLineEdit* Tdate;
    QLabel* Ldatenote;
    // Frame "Paper": "Title block", ticked at first.
    QCheckBox* cktitle;

    // Shows the chart date of the chart state in its field.
    void showChartDate();

    // 0 the first page, 1 the second.
    int page() const;
    void showPage(int page);

    // The grid options as the buttons stand: the first selected button of
    // indexes 0, 1 and 2, else index 3.
    std::int16_t selectedGridStep() const;
    std::int16_t selectedAuxDivision() const;

    // Shows the range of the chart state.
    void activated() override;
    // Gives the range the page's proportions.
    void deactivated() override;

private:
    void makeMorePage();

    std::unique_ptr<RangeFields> m_range;
};
