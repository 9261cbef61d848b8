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
    std::optional<SettingsRecord> record;
    // Why an existing file could not be read, naming it; empty otherwise.
    QString error;
};

// Reads the first 194 bytes of the file at `path`. A shorter file is read as
// far as it goes and the rest of the record taken as zero.
SettingsFileRead readSettingsFile(const QString& path);

// Writes the record at the front of the file at `path`, creating it when
// missing. Bytes of an existing file after the record are kept. The old file
// is replaced only once the new one is complete, so a crash or a full disk
// never leaves it damaged or shortened. Gives the empty text on success, else
// a text naming the file and the reason.
QString writeSettingsFile(const QString& path, const SettingsRecord& record);
