#pragma once
// Where the data shipped with the program lies (the sample navaids, and the
// data files of the chart's layers): one place for every part that reads it.

#include <QString>

// share/kartovo of the installation the running program belongs to (the
// program lives in PREFIX/lib/kartovo, the data in PREFIX/share/kartovo); in a
// build tree, where there is no such folder, the data/ folder of the sources
// the program was built from. Empty when neither exists.
QString dataFolder();

// The same for a program in `programDir`.
QString dataFolderFor(const QString& programDir);

// The path of a shipped data file, `name` inside dataFolder(); empty when
// there is no data folder.
QString dataFile(const QString& name);
