#pragma once
// One scenery file converted into the output: read whole, decoded, and every
// station of a wanted kind written as its line.

#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"

#include <QByteArray>
#include <QString>

// A scenery file's bytes, read whole, or why it could not be read.
struct SceneryInput
{
    bool readable = false;
    QByteArray data;
    QString error;
};

SceneryInput readSceneryInput(const QString& path);

struct SceneryFileResult
{
    enum class Outcome
    {
        Converted,  // every list ended where it should
        EndedEarly, // converted up to where the file ended in the middle of a list
        Repeats,    // converted until its lists had been walked again too often
        Unreadable  // could not be opened or read; nothing was written for it
    };
    Outcome outcome = Outcome::Converted;
    QString error;       // why the file could not be read
    qint64 stations = 0; // lines written for it
};

SceneryFileResult convertSceneryInput(const SceneryInput& input, SceneryKinds kinds,
                                      SceneryTextOutput& output);
SceneryFileResult convertSceneryFile(const QString& path, SceneryKinds kinds,
                                     SceneryTextOutput& output);
