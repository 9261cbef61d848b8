#pragma once
// The common behaviour of the chart program's number fields: a key filter that
// lets only the characters of a number through, and selection of the whole
// text whenever the field gets the focus, by keyboard or by mouse.

#include <QChar>

class QLineEdit;
class QWidget;

enum class KeyFilter
{
    Decimal,       // "0" to "9", ".", backspace
    SignedDecimal, // "0" to "9", "-", ".", backspace
    Digits,        // "0" to "9", backspace
};

// Whether a typed character reaches a field with this filter.
bool keyPasses(KeyFilter filter, QChar typed);

// Gives a field its key filter and select-on-focus; without the focus the
// field shows its number from the first character. Keys that produce no
// character (arrows, Home, End, Delete, Tab) are not affected; Control with a
// letter (copy, paste, cut) is discarded. Text dragged onto the field is
// refused when the filter would discard any of its characters.
void makeNumericField(QLineEdit& field, KeyFilter filter);

// Selects the whole text of the window's focused text box again. A window
// that rewrites its fields when it is activated calls it afterwards: the focus
// comes back to the field before the activation, and a new text drops the
// selection.
void reselectFocusedField(QWidget& window);
