#pragma once
// The chart program's access to the navigation-math library libkartovo.so.
// The library is loaded by name at the first call of one of its routines, from
// the program's own directory only: never from the current directory or a
// search path, so that no other file of that name can be slipped in. A missing
// library or routine is reported naming it (in a message box, in the chart
// program), and the program ends.

#include "navmath/navmath.h"

#include <QString>
#include <functional>

CalcVectorFn calcVectorRoutine();
HanteiFn hanteiRoutine();

// The full path the library is loaded from.
QString navMathLibraryPath();

// How a missing library or routine is reported to the user before the program
// ends. The windows hand in their message box at start-up; without a report
// the text goes to the standard error output.
void setNavMathFailureReport(std::function<void(const QString& message)> report);

namespace navmathlibrary_testing {
// Looks for the library in another directory and forgets what was loaded.
void setDirectory(const QString& directory);
// Replaces "report and end the program"; the handler must not return (throw).
void setFailureHandler(std::function<void(const QString& message)> handler);
// Back to the program's directory and the real failure handling.
void reset();
} // namespace navmathlibrary_testing
