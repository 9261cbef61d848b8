#include "entry/numericfield.h"

#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QObject>
#include <QWidget>
#include <algorithm>

namespace {

constexpr char16_t BACKSPACE = 8;

// The whole text selected with the cursor at its start, so that a number
// wider than the field shows from its first character.
void selectWholeText(QLineEdit& field)
{
    const int length = int(field.text().size());
    field.setSelection(length, -length);
}

class NumericFieldFilter final : public QObject
{
public:
    NumericFieldFilter(QLineEdit& field, KeyFilter filter)
        : QObject(&field)
        , m_field(field)
        , m_filter(filter)
    {
        // A field without the focus shows its number from the first
        // character: a text the program writes, even one equal to the text
        // there, would put the cursor at its end and, for a number wider
        // than the field, show only its last digits. Only the user moves the
        // cursor of the field that has the focus.
        connect(&field, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
            if (position != 0 && !m_field.hasFocus())
                m_field.setCursorPosition(0);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_field)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return discards(*static_cast<QKeyEvent*>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return refusesDrop(*static_cast<QDropEvent*>(event));
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason)
                break;
            selectWholeText(m_field);
            // The press that follows a mouse focus would put the cursor where
            // the mouse is; the whole text is selected again on release.
            m_selectOnRelease = reason == Qt::MouseFocusReason;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (m_selectOnRelease) {
                m_selectOnRelease = false;
                selectWholeText(m_field);
            }
            break;
        case QEvent::FocusOut:
            m_selectOnRelease = false;
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                m_field.setCursorPosition(0);
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool discards(const QKeyEvent& key) const
    {
        // Control-letter keys come from a keyboard as control characters and
        // from synthetic input as letters with the Control modifier.
        const bool controlLetter = (key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A
                                   && key.key() <= Qt::Key_Z;
        if (controlLetter)
            return true;
        // Moving between controls and deleting forward type no character.
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Delete)
            return false;
        const QString text = key.text();
        if (text.isEmpty())
            return false;
        for (const QChar typed : text)
            if (!keyPasses(m_filter, typed))
                return true;
        return false;
    }

    // Dropped text enters the field as if typed: it is refused unless the key
    // filter would let every one of its characters through. A backspace in it
    // would arrive as a character, not as a key, so it is refused too.
    bool refusesDrop(QDropEvent& drop) const
    {
        const QString text = drop.mimeData()->text();
        const bool passes = std::all_of(text.begin(), text.end(), [this](QChar c) {
            return c.unicode() != BACKSPACE && keyPasses(m_filter, c);
        });
        if (passes)
            return false;
        drop.ignore();
        return true;
    }

    QLineEdit& m_field;
    KeyFilter m_filter;
    bool m_selectOnRelease = false;
};

} // namespace

bool keyPasses(KeyFilter filter, QChar typed)
{
    const char16_t c = typed.unicode();
    if ((c >= u'0' && c <= u'9') || c == BACKSPACE)
        return true;
    switch (filter) {
    case KeyFilter::Decimal:
        return c == u'.';
    case KeyFilter::SignedDecimal:
        return c == u'.' || c == u'-';
    case KeyFilter::Digits:
        return false;
    }
    return false;
}

void makeNumericField(QLineEdit& field, KeyFilter filter)
{
    field.installEventFilter(new NumericFieldFilter(field, filter));
    // An input method would hand its text over past the key filter; without
    // one every typed character arrives as a key press.
    field.setAttribute(Qt::WA_InputMethodEnabled, false);
}

void reselectFocusedField(QWidget& window)
{
    auto* field = qobject_cast<QLineEdit*>(window.focusWidget());
    if (field && field->hasFocus())
        selectWholeText(*field);
}
