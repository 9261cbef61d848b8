#pragma once
// Where the sample data shipped with the program lies.

#include <QString>

// The folder of the shipped sample data: PREFIX/share/kartovo beside the
// installed program (PREFIX/lib/kartovo), or the data/ folder of the source
// tree for a program run from its build tree. The empty text when neither
// holds the sample airports. `programFolder` is the folder of the program's
// own executable.
QString sampleDataFolder(const QString& programFolder);

// The same for the running program.
QString sampleDataFolder();
