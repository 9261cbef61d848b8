#pragma once
// The converter's output file: one text line per station, each ended by CR LF,
// gathered in memory and written in large chunks.
//
// A write that fails is remembered and everything after it is dropped; finish()
// then puts the file back to the length it had when it was opened (removing it
// when it did not exist before), so that a failed run never leaves a part of
// its lines behind.

#include "converter/scenery_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>

class SceneryTextOutput
{
public:
    enum class Mode
    {
        Overwrite,
        Append
    };

    explicit SceneryTextOutput(const QString& path);
    ~SceneryTextOutput();

    SceneryTextOutput(const SceneryTextOutput&) = delete;
    SceneryTextOutput& operator=(const SceneryTextOutput&) = delete;

    // Overwrite empties an existing file; Append keeps it and writes after its
    // end. Either creates a missing file. False when the file cannot be opened.
    bool open(Mode mode);

    void writeLine(const SceneryRecord& record);

    // Writes what is left and closes the file. False when any write failed.
    bool finish();

    bool failed() const { return m_failed; }
    // Why the file could not be opened or written.
    QString errorString() const { return m_error; }

private:
    void flushBuffer();
    void fail(const QString& reason);

    QFile m_file;
    QByteArray m_buffer;
    qint64 m_lengthAtOpen = 0;
    bool m_existedBefore = false;
    bool m_failed = false;
    QString m_error;
};
