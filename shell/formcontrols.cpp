#include "shell/formcontrols.h"

#include "shell/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

template <class Control>
Control* placed(Control* control, const char* name, TwipsRect place)
{
    if (name)
        control->setObjectName(QString::fromLatin1(name));
    setGeometryTwips(*control, place.left, place.top, place.width, place.height);
    return control;
}

constexpr double FORM_FONT_POINTS = 8;

// A caption wider than its place in the font in use gets the room it needs,
// to the right.
void fitCaption(QWidget& control)
{
    control.ensurePolished(); // the window's style sheet sets the font
    control.resize(std::max(control.width(), control.sizeHint().width()), control.height());
}

} // namespace

void useFormLook(QWidget& window)
{
    // A frame's caption sits on its top border line, leaving the inside to
    // the controls placed in it. Under a style sheet the font is set there
    // too: controls inside a frame would take the program's font otherwise.
    window.setStyleSheet(
        QStringLiteral("* { font-size: %1pt; }"
                       "QGroupBox { border: 1px solid palette(mid); margin-top: 0.5em; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 4px; padding: 0 1px; }")
            .arg(FORM_FONT_POINTS));
}

QLabel* makeLabel(QWidget& parent, const char* name, const QString& caption, TwipsRect place)
{
    auto* label = placed(new QLabel(caption, &parent), name, place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitCaption(*label);
    return label;
}

QLineEdit* makeTextBox(QWidget& parent, const char* name, const QString& text, TwipsRect place)
{
    return placed(new QLineEdit(text, &parent), name, place);
}

QPushButton* makeCommandButton(QWidget& parent, const char* name, const QString& caption,
                               TwipsRect place)
{
    return placed(new QPushButton(caption, &parent), name, place);
}

QRadioButton* makeOptionButton(QWidget& parent, QButtonGroup& group, const char* name,
                               const QString& caption, TwipsRect place)
{
    auto* button = placed(new QRadioButton(caption, &parent), name, place);
    group.addButton(button);
    return button;
}

QCheckBox* makeCheckBox(QWidget& parent, const char* name, const QString& caption, TwipsRect place)
{
    auto* box = placed(new QCheckBox(caption, &parent), name, place);
    if (!caption.isEmpty())
        fitCaption(*box);
    return box;
}

QGroupBox* makeFrame(QWidget& parent, const QString& caption, TwipsRect place)
{
    return placed(new QGroupBox(caption, &parent), nullptr, place);
}
