#pragma once
// Controls of the program's windows, each named as its form names it (member name
// and objectName alike) and placed in twips in its parent's client area.

#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

struct TwipsRect
{
    double left;
    double top;
    double width;
    double height;
};

// The forms are laid out in twips for an 8-point font: their captions fit
// their places at that size. Frames carry their caption on the border. A
// window sets this before it makes its controls.
void useFormLook(QWidget& window);
// The same 8-point font for a window without frames, set as the window's
// font rather than through a style sheet: its controls are polished and drawn
// by the platform's style alone, as cheap as plain controls.
void useFormFont(QWidget& window);

// A label whose caption is wider than its place in the font in use grows to
// the right, so that no caption is cut.
QLabel* makeLabel(QWidget& parent, const char* name, const QString& caption, TwipsRect place);
QLineEdit* makeTextBox(QWidget& parent, const char* name, const QString& text, TwipsRect place);
QPushButton* makeCommandButton(QWidget& parent, const char* name, const QString& caption,
                               TwipsRect place);
// An option button joins `group`, which makes the buttons of a frame exclusive.
// Tab enters the group at its selected button.
QRadioButton* makeOptionButton(QWidget& parent, QButtonGroup& group, const char* name,
                               const QString& caption, TwipsRect place);
// A check box with a caption grows to the right like a label.
QCheckBox* makeCheckBox(QWidget& parent, const char* name, const QString& caption, TwipsRect place);
// A frame: a titled box whose children are placed relative to its top-left
// corner.
QGroupBox* makeFrame(QWidget& parent, const QString& caption, TwipsRect place);

// `label` stands beside `control` and names it: a screen reader reads the
// label's caption as the control's name.
void labelFor(QLabel& label, QWidget& control);
