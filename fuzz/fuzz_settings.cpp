// Fuzz target for the settings file.
//
// Input layout: the whole input is the content of kartovo.cfg (194 bytes of
// record, little-endian, then perhaps the program's extension block; shorter
// or longer inputs are files of that length). The record is unpacked and
// packed again, which must give back the first 194 bytes; a sound block after
// it must unpack within the input and pack again to a sound block of the same
// fields. Then the file is loaded into the real windows of the chart program
// and saved again, as a start and an exit do, without a kartovo.ini: the
// saved file must hold the record and, after it, the input's bytes after its
// record but for a sound block at their front, which moves to kartovo.ini.
// The windows stay loaded from one input to the next, as they do through a
// run.

#include "settings/settings.h"
#include "settings/settingsrecord.h"
#include "windowsfuzzing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

WindowsFuzzing* environment;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    environment = &startWindowsFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QByteArray expected = bytes.left(SETTINGS_RECORD_SIZE);
    expected.append(SETTINGS_RECORD_SIZE - expected.size(), '\0');
    if (packSettingsRecord(unpackSettingsRecord(bytes)) != expected)
        std::abort();
    const QByteArray afterRecord = bytes.mid(SETTINGS_RECORD_SIZE);
    const SettingsExtensionRead block = unpackSettingsExtension(afterRecord);
    if (block.size < 0 || block.size > afterRecord.size()
        || block.extension.has_value() != (block.size > 0))
        std::abort();
    if (block.extension) {
        const SettingsExtensionRead again =
            unpackSettingsExtension(packSettingsExtension(*block.extension));
        // Compared bit for bit: a block may hold a NaN.
        if (again.size != SETTINGS_EXTENSION_SIZE
            || packSettingsExtension(*again.extension) != packSettingsExtension(*block.extension))
            std::abort();
    }

    // The settings file lives in the current directory: a scratch one for the
    // input, the caller's own again afterwards.
    const QString callerDirectory = QDir::currentPath();
    QDir::setCurrent(environment->directory.path());
    putFuzzFile(QStringLiteral("kartovo.cfg"), bytes);
    QFile::remove(QStringLiteral("kartovo.ini"));
    loadSettings();
    saveSettings();
    QFile saved(QStringLiteral("kartovo.cfg"));
    if (saved.open(QIODevice::ReadOnly)) {
        const QByteArray written = saved.readAll();
        if (written.size() < SETTINGS_RECORD_SIZE
            || written.mid(SETTINGS_RECORD_SIZE) != afterRecord.mid(block.size))
            std::abort();
    }
    environment->dialogs.messages.clear();
    QDir::setCurrent(callerDirectory);
    return 0;
}
