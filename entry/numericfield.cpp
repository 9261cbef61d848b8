#include "entry/numericfield.h"

#include "entry/focusevents.h"

#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QValidator>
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

bool passesWhole(KeyFilter filter, const QString& text)
{
    return std::all_of(text.begin(), text.end(), [filter](QChar c) {
        return c.unicode() != BACKSPACE && keyPasses(filter, c);
    });
}

// The part of `after` that is not in `before`: what an edit put in, between
// the text the two share at the start and at the end.
QString insertedText(const QString& before, const QString& after)
{
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < before.size() - start && end < after.size() - start
           && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return after.mid(start, after.size() - start - end);
}

// The editing keys of the desktop: select all, copy, cut, paste, undo, redo.
// A Control letter comes from a keyboard as a control character and from
// synthetic input as the letter with the Control modifier; the key and its
// modifiers are the same in both.
bool isEditingKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers =
        key.modifiers()
        & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key.key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        return modifiers == Qt::ControlModifier;
    case Qt::Key_Z:
        return modifiers == Qt::ControlModifier
               || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    default:
        return false;
    }
}

class NumericFieldFilter;

// Refuses whole any text the user puts in that the key filter would not let
// through: what an edit inserted is checked, not the text around it, which
// the program wrote (a leading blank) or the user typed before.
class InsertionValidator final : public QValidator
{
public:
    InsertionValidator(NumericFieldFilter& owner, QObject* parent)
        : QValidator(parent)
        , m_owner(owner)
    {}

    State validate(QString& input, int&) const override;

private:
    NumericFieldFilter& m_owner;
};

class NumericFieldFilter final : public QObject
{
    Q_OBJECT

public:
    NumericFieldFilter(QLineEdit& field, KeyFilter filter)
        : QObject(&field)
        , m_field(field)
        , m_filter(filter)
        , m_written(field.text())
        , m_shown(field.text())
    {
        field.setValidator(new InsertionValidator(*this, this));
        connect(&field, &QLineEdit::textChanged, this, &NumericFieldFilter::textChanged);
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

    // Whether the user's insertion into the shown text may stand.
    bool mayStand(const QString& edited) const
    {
        return m_writing || passesWhole(m_filter, insertedText(m_shown, edited));
    }

    void write(const QString& text)
    {
        m_written = text;
        m_writing = true;
        m_field.setText(text);
        m_writing = false;
    }

    void setTake(std::function<void()> take) { m_take = std::move(take); }

    // Runs the take handler when the field holds a text the program did not
    // write; what the handler leaves in the field is taken as written.
    void takeIfNew()
    {
        if (m_field.text() == m_written)
            return;
        m_written = m_field.text();
        if (m_take)
            m_take();
        m_written = m_field.text();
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
    // A text the user edits in the field that has the focus is taken on
    // leaving. Any other new text is taken now: one set by an assistive tool
    // (which sets the text as a whole and marks nothing as edited), or one
    // dropped on a field without the focus, which no leaving would take.
    void textChanged(const QString& text)
    {
        m_shown = text;
        if (m_writing || (m_field.isModified() && m_field.hasFocus()))
            return;
        takeIfNew();
    }

    bool discards(const QKeyEvent& key) const
    {
        // What Ctrl+V pastes is checked by the validator, like any pasting.
        if (isEditingKey(key))
            return false;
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
        if (passesWhole(m_filter, drop.mimeData()->text()))
            return false;
        drop.ignore();
        return true;
    }

    QLineEdit& m_field;
    KeyFilter m_filter;
    bool m_selectOnRelease = false;
    // The text the program last wrote into the field, or last took from it.
    QString m_written;
    // The field's text as it stands before an edit.
    QString m_shown;
    bool m_writing = false;
    std::function<void()> m_take;
};

QValidator::State InsertionValidator::validate(QString& input, int&) const
{
    return m_owner.mayStand(input) ? Acceptable : Invalid;
}

NumericFieldFilter* filterOf(const QLineEdit& field)
{
    return field.findChild<NumericFieldFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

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

void writeNumberText(QLineEdit& field, const QString& text)
{
    if (NumericFieldFilter* filter = filterOf(field))
        filter->write(text);
    else
        field.setText(text);
}

void onNumberEntered(QLineEdit& field, std::function<void()> take)
{
    NumericFieldFilter* filter = filterOf(field);
    Q_ASSERT(filter);
    filter->setTake(std::move(take));
    onLostFocus(field, [filter = QPointer<NumericFieldFilter>(filter)] {
        if (filter)
            filter->takeIfNew();
    });
}

void takeEnteredNumbers(QWidget& window)
{
    const QList<QLineEdit*> fields = window.findChildren<QLineEdit*>();
    for (QLineEdit* field : fields)
        if (NumericFieldFilter* filter = filterOf(*field))
            filter->takeIfNew();
}

void dropNumberHandlers(QWidget& window)
{
    const QList<NumericFieldFilter*> filters = window.findChildren<NumericFieldFilter*>();
    for (NumericFieldFilter* filter : filters)
        filter->setTake({});
}

void reselectFocusedField(QWidget& window)
{
    auto* field = qobject_cast<QLineEdit*>(window.focusWidget());
    if (field && field->hasFocus())
        selectWholeText(*field);
}

#include "numericfield.moc"
