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
    // The extension block right after the record; nothing when the file holds
    // none there or a damaged one.
    std::optional<SettingsExtension> extension{};
    // Why an existing file could not be read, naming it; empty otherwise.
    QString error{};
};

// Reads the first 194 bytes of the file at `path` and the extension block
// that may follow them. A shorter file is read as far as it goes and the rest
// of the record taken as zero.
SettingsFileRead readSettingsFile(const QString& path);

// Writes the record at the front of the file at `path`, creating it when
// missing, and the extension block right after it. An existing file's sound
// extension block after the record is replaced; every other byte it holds
// after the record (what other programs put there, a damaged block) is kept,
// after the new block. The old file is replaced only once the new one is
// complete, so a crash or a full disk never leaves it damaged or shortened.
// Gives the empty text on success, else a text naming the file and the reason.
QString writeSettingsFile(const QString& path, const SettingsRecord& record,
                          const SettingsExtension& extension);
