#pragma once
// The copy of a file's old bytes taken before the file is written over in
// place (where the folder takes no second file to rename into its place).
//
// The copy lies in the user's cache folder (XDG cache, "kartovo/"), named
// after the program that made it: "<pid>-<file name>-<random>". Only once it
// is complete on disk is a note written beside it ("<copy>.target") naming
// the file it was taken from; a copy with a note whose program no longer
// runs is the former contents of a file whose over write was interrupted.
// A copy without a note was never finished, and its file never touched.

#include <QFile>
#include <QList>
#include <QString>

class OverwriteBackup
{
public:
    OverwriteBackup() = default;
    // A backup neither restored nor given up stays where it is.
    ~OverwriteBackup() = default;
    OverwriteBackup(const OverwriteBackup&) = delete;
    OverwriteBackup& operator=(const OverwriteBackup&) = delete;

    // The folder the copies go to.
    static QString folder();

    // Copies every byte of the open file (read from its start) into a new
    // copy and writes its note. False, with nothing left behind, when any of
    // that fails; errorString() says why.
    bool take(QFile& file, const QString& targetPath);

    // Writes the old bytes back into the file, from its start, and cuts it to
    // their length.
    bool restoreInto(QFile& file);

    // The over write is done (or given up with the file as it was): the copy
    // and its note go.
    void remove();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

// A copy left by an interrupted over write.
struct LeftBackup
{
    QString target; // the file written over, as its path was then
    QString backup; // where its former contents are
};

// The copies whose over write was interrupted (their programs no longer run).
// Copies never finished, of programs that no longer run, are removed.
QList<LeftBackup> interruptedOverwrites();
