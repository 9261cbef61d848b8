#pragma once
// The program's own settings file, kartovo.ini beside kartovo.cfg: what is
// the program's and not the record's (the exact origin, the options added to
// the chart), readable text in INI form, UTF-8, with one section per window.
// Each value follows the "Load" and "save" boxes of an Option row, as the
// groups of the record do (settings/settings.h says which).

#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

inline constexpr char OWN_SETTINGS_FILE_NAME[] = "kartovo.ini";

// Values by "Section/key" (the section is the window the value belongs to),
// each as the text the file holds.
using OwnSettings = QMap<QString, QString>;

// A number as the shortest text that reads back as the same double.
QString ownNumberText(double x);

// The check box value stored under `key`, from 0 to `highest` (2 for a box
// with a third state); none for a missing key or anything else.
std::optional<std::int16_t> storedBoxValue(const OwnSettings& values, const QString& key,
                                           int highest = 2);

struct OwnSettingsRead
{
    OwnSettings values{};
    // Why an existing file could not be read, naming it; empty otherwise.
    QString error{};
};

// Every value of the file at `path`; none when there is no file.
OwnSettingsRead readOwnSettingsFile(const QString& path);

// Writes `values` into the file at `path`, creating it when missing. The
// keys an existing file holds besides (from a later version of the program,
// or typed in by hand) stay as they are. Written as a whole and put in place
// only when complete, as kartovo.cfg is. Gives the empty text on success,
// else a text naming the file and the reason.
QString writeOwnSettingsFile(const QString& path, const OwnSettings& values);
