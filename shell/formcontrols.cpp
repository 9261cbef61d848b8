#include "shell/formcontrols.h"

#include "shell/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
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

// The keyboard enters an option group at its selected button. The platform
// lets Tab stop at one button of a group, the one that last had the focus,
// whether it is selected or not; here the stop always moves to the selected
// button, when the selection changes and whenever a button of the group loses
// the focus. The other buttons still take the focus from a click or from the
// arrow keys, which select as they move. A group without a selected button
// keeps the platform's way.
class TabStopOnSelected final : public QObject
{
public:
    static constexpr char OBJECT_NAME[] = "tabStopOnSelected";

    explicit TabStopOnSelected(QButtonGroup& group)
        : QObject(&group)
        , m_group(group)
    {
        setObjectName(QString::fromLatin1(OBJECT_NAME));
        connect(&group, &QButtonGroup::buttonToggled, this, [this] { moveTabStop(); });
    }

    void watch(QAbstractButton& button)
    {
        button.installEventFilter(this);
        moveTabStop();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            moveTabStop();
        return false;
    }

private:
    void moveTabStop()
    {
        const QAbstractButton* selected = m_group.checkedButton();
        if (!selected)
            return;
        for (QAbstractButton* button : m_group.buttons())
            button->setFocusPolicy(button == selected ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QButtonGroup& m_group;
};

TabStopOnSelected& tabStopOf(QButtonGroup& group)
{
    if (QObject* existing = group.findChild<QObject*>(
            QString::fromLatin1(TabStopOnSelected::OBJECT_NAME), Qt::FindDirectChildrenOnly))
        return *static_cast<TabStopOnSelected*>(existing);
    return *new TabStopOnSelected(group);
}

} // namespace

void useFormFont(QWidget& window)
{
    // Only the size: the family and the rest still come from the program's
    // font, and every child takes the size from the window.
    QFont font;
    font.setPointSizeF(FORM_FONT_POINTS);
    window.setFont(font);
}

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
    tabStopOf(group).watch(*button);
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

void labelFor(QLabel& label, QWidget& control)
{
    label.setBuddy(&control);
    control.setAccessibleName(label.text().trimmed());
}
