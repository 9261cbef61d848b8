#pragma once
// The common behaviour of the chart program's number fields: a key filter that
// lets only the characters of a number through, and selection of the whole
// text whenever the field gets the focus, by keyboard or by mouse.

#include <QChar>
#include <QString>
#include <functional>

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
// character (arrows, Home, End, Delete, Tab) are not affected, and neither
// are the editing keys Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z and
// Ctrl+Shift+Z; any other Control letter is discarded. Text the user puts in
// by any other way than typing (pasted by key, menu or middle button,
// dropped) passes the same filter and is refused whole, the field unchanged,
// when the filter would discard any of its characters. The field's text at
// this moment counts as written by the program.
void makeNumericField(QLineEdit& field, KeyFilter filter);

// Writes a number field's text as the program's own: the text a later
// leaving compares with.
void writeNumberText(QLineEdit& field, const QString& text);

// A field takes what it shows: `take` runs when the field is left holding a
// text other than the one the program last wrote into it, however it got
// there (keys, paste, drop, an assistive tool), and only then, so focus
// passing through a field changes nothing. A text that reaches a field from
// outside the program without the user's editing (an assistive tool's
// "set text") is taken at once, as it would be on leaving: such a field
// need not ever have the focus; so is a text dropped on a field without the
// focus. The field was made a number field first.
void onNumberEntered(QLineEdit& field, std::function<void()> take);

// Takes the number of every field of the window that holds a text not yet
// taken, the one with the focus among them: a command that reads the
// window's values without the focus leaving its field (Return for OK) calls
// it first.
void takeEnteredNumbers(QWidget& window);

// Drops the take handlers of every field of a window; dropFocusHandlers
// does it when the window is torn down.
void dropNumberHandlers(QWidget& window);

// Selects the whole text of the window's focused text box again. A window
// that rewrites its fields when it is activated calls it afterwards: the focus
// comes back to the field before the activation, and a new text drops the
// selection.
void reselectFocusedField(QWidget& window);
