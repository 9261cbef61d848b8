#pragma once
// One scenery file converted into the output: read whole, decoded, and every
// station of a wanted kind written as its line.

#include "converter/scenery_file.h"
#include "converter/scenery_text_output.h"

#include <QString>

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
    QString error; // why the file could not be read
};

SceneryFileResult convertSceneryFile(const QString& path, SceneryKinds kinds,
                                     SceneryTextOutput& output);
