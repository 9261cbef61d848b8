#pragma once
// Reading and writing the settings file. The file name has no directory part:
// it is looked up in and written to the current directory.

#include "settings/settingsrecord.h"

#include <QString>
#include <optional>

inline constexpr char SETTINGS_FILE_NAME[] = "kartovo.cfg";

struct SettingsFileRead
{
    // The record read; nothing when there is no file or it cannot be read.
    std::optional<SettingsRecord> record{};
    // The extension block that earlier versions of the program kept right
    // after the record, whose values now belong in kartovo.ini; nothing when
    // the file holds none there or a damaged one.
    std::optional<SettingsExtension> extension{};
    // Why an existing file could not be read, naming it; empty otherwise.
    QString error{};
};

// Reads the first 194 bytes of the file at `path` and the old extension block
// that may follow them. A shorter file is read as far as it goes and the rest
// of the record taken as zero.
SettingsFileRead readSettingsFile(const QString& path);

// What becomes of an old extension block right after the record when the
// file is written.
enum class OldBlock
{
    Drop, // its values are kept elsewhere now
    Keep, // they could not be kept elsewhere: the block stays
};

// Writes the record at the front of the file at `path`, creating it when
// missing. Every byte an existing file holds after the record (what other
// programs put there) stays at its own offset, but for a sound extension
// block of an earlier version of the program right after the record: with
// OldBlock::Drop it goes, and the bytes that followed it move back to byte
// 194, where they stood before the block displaced them.
// Gives the empty text on success, else a text naming the file and the reason.
QString writeSettingsFile(const QString& path, const SettingsRecord& record,
                          OldBlock oldBlock = OldBlock::Drop);

// Writes `bytes` as the whole file at `path`. The old file is replaced only
// once the new one is complete, so a crash or a full disk never leaves it
// damaged or shortened. Gives the empty text on success, else a text naming
// the file and the reason.
QString writeWholeSettingsFile(const QString& path, const QByteArray& bytes);
