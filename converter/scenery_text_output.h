#pragma once
// The converter's output file: one text line per station, each ended by CR LF,
// gathered in memory and written in large chunks.
//
// Over write puts the new lines into a file beside the old one, which takes the
// old file's place only when finish() succeeds: until then, and whenever the
// command fails or is given up, the old file stays as it was. Only where the
// folder cannot hold that second file (no right to create files in it) is the
// old file written over in place; its old bytes are first copied to a backup
// in the user's cache folder (see OverwriteBackup), put back when a write
// fails and removed when all went well. When no backup can be made, the file
// is not written over. A device or a pipe is written straight into; a pipe
// that no program reads, or a socket, is refused. Every open is made without
// waiting, so that a pipe never holds the window.
//
// Append writes after the old end. A write that fails is remembered and
// everything after it is dropped; the file is then put back to the length it
// had when it was opened (removed when it did not exist before), so that a
// failed run never leaves a part of its lines behind.

#include "converter/overwrite_backup.h"
#include "converter/scenery_file.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <memory>

class SceneryTextOutput
{
public:
    enum class Mode
    {
        Overwrite,
        Append
    };

    explicit SceneryTextOutput(const QString& path);
    // An output neither finished nor discarded is discarded.
    ~SceneryTextOutput();

    SceneryTextOutput(const SceneryTextOutput&) = delete;
    SceneryTextOutput& operator=(const SceneryTextOutput&) = delete;

    // Either mode creates a missing file (over write only when it finishes).
    // False when the file cannot be opened; errorString() says why.
    bool open(Mode mode);

    void writeLine(const SceneryRecord& record);

    // The place of the next line, for takeBack().
    qint64 mark() const { return m_written + m_buffer.size(); }
    // Takes every line after the mark out again. False when some of them
    // have gone where they cannot be taken back from (a pipe or a device).
    bool takeBack(qint64 mark);

    // Writes what is left and puts the new lines in place. False when any
    // write failed; the file is then as it was before open().
    bool finish();

    // Gives the new lines up: the file stays, or becomes again, as it was
    // before open().
    void discard();

    bool failed() const { return m_failed; }
    // Why the file could not be opened or written.
    QString errorString() const { return m_error; }
    // True when over write could not use a second file and writes in place.
    bool writesInPlace() const { return m_inPlace; }

private:
    bool openDescriptor(int flags);
    bool openAppend();
    bool openInPlace();
    bool folderCannotHoldSecondFile() const;
    void flushBuffer();
    bool writeAll(QFileDevice& device, const char* data, qint64 size);
    void fail(const QString& reason);
    void putBack();

    QString m_path;
    Mode m_mode = Mode::Overwrite;
    std::unique_ptr<QSaveFile> m_replacement; // over write beside the old file
    QFile m_file;                             // append, or over write in place
    QFileDevice* m_device = nullptr;          // the one of the two in use
    QByteArray m_buffer;
    std::unique_ptr<OverwriteBackup> m_backup; // in place: what the file held before
    qint64 m_lengthAtOpen = 0;
    qint64 m_written = 0;
    bool m_existedBefore = false;
    bool m_inPlace = false;
    bool m_direct = false;  // written into a device or a pipe
    bool m_regular = false; // m_file is a plain file
    bool m_touched = false; // a write has reached the file
    bool m_failed = false;
    QString m_error;
};
