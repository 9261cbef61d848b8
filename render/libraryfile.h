#pragma once
// Libraries the chart program loads itself, from its own directory only:
// where such a file is, and why it could not be loaded, in words a user can
// act on.

#include <QString>

class QLibrary;

// The full path of the library `fileName` in the program's directory, or in
// `directory` where that is not empty. An absolute file name: QLibrary then
// looks in that directory only (it may try variants of the name there),
// never in the current directory or on a search path.
QString programLibraryPath(const QString& directory, const QString& fileName);

// Why the library file at `path` could not be loaded by `library`.
QString loadFailureReason(const QString& path, const QLibrary& library);

// Why the file at `path` must not be loaded at all: a copy cut short would
// end the program with a bus error when the loader maps it. Empty when it
// looks whole.
QString damagedLibraryReason(const QString& path);
