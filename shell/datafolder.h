#pragma once
// Where the data shipped with the program lies.

#include <QString>

// share/kartovo of the installation the running program belongs to (the
// program lives in PREFIX/lib/kartovo, the data in PREFIX/share/kartovo); in a
// build tree, where there is no such folder, the data/ folder of the sources
// the program was built from. Empty when neither holds the sample airports.
QString dataFolder();

// The same for a program in `programDir`.
QString dataFolderFor(const QString& programDir);
