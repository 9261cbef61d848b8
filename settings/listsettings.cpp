#include "settings/listsettings.h"

#include <QString>

namespace {

const QString FLAGS_GROUP = QStringLiteral("PickLists");
const QString SIZES_GROUP = QStringLiteral("WindowSizes");
const std::array<QString, 3> PICK_LIST_WINDOWS = {
    QStringLiteral("airportlist"), QStringLiteral("vorlist"), QStringLiteral("ndblist")};
const QString DRAW_BOX = QStringLiteral("drawbox");

// Larger than any screen, in twips.
constexpr int MAX_SIZE_TWIPS = 1440 * 1000;

std::optional<std::int16_t> readFlag(QSettings& ini, const QString& key)
{
    bool ok = false;
    const int value = ini.value(key).toInt(&ok);
    if (!ok || value < 0 || value > 2)
        return std::nullopt;
    return std::int16_t(value);
}

std::optional<SizeTwips> readSize(QSettings& ini, const QString& window)
{
    bool widthOk = false;
    bool heightOk = false;
    const int width = ini.value(window + QStringLiteral("Width")).toInt(&widthOk);
    const int height = ini.value(window + QStringLiteral("Height")).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0 || width > MAX_SIZE_TWIPS
        || height > MAX_SIZE_TWIPS)
        return std::nullopt;
    return SizeTwips{width, height};
}

void writeSize(QSettings& ini, const QString& window, const std::optional<SizeTwips>& size)
{
    if (!size) {
        ini.remove(window + QStringLiteral("Width"));
        ini.remove(window + QStringLiteral("Height"));
        return;
    }
    ini.setValue(window + QStringLiteral("Width"), size->width);
    ini.setValue(window + QStringLiteral("Height"), size->height);
}

} // namespace

ListSettings readListSettings(QSettings& ini)
{
    ListSettings settings;
    ini.beginGroup(FLAGS_GROUP);
    const std::optional<std::int16_t> load = readFlag(ini, QStringLiteral("Load"));
    const std::optional<std::int16_t> save = readFlag(ini, QStringLiteral("Save"));
    ini.endGroup();
    if (load && save) {
        settings.loadFlag = *load;
        settings.saveFlag = *save;
        settings.flagsStored = true;
    }
    ini.beginGroup(SIZES_GROUP);
    settings.drawBox = readSize(ini, DRAW_BOX);
    for (std::size_t k = 0; k < PICK_LIST_WINDOWS.size(); ++k)
        settings.pickListWindows[k] = readSize(ini, PICK_LIST_WINDOWS[k]);
    ini.endGroup();
    return settings;
}

void writeListSettings(QSettings& ini, const ListSettings& settings)
{
    ini.beginGroup(FLAGS_GROUP);
    ini.setValue(QStringLiteral("Load"), int(settings.loadFlag));
    ini.setValue(QStringLiteral("Save"), int(settings.saveFlag));
    ini.endGroup();
    ini.beginGroup(SIZES_GROUP);
    writeSize(ini, DRAW_BOX, settings.drawBox);
    for (std::size_t k = 0; k < PICK_LIST_WINDOWS.size(); ++k)
        writeSize(ini, PICK_LIST_WINDOWS[k], settings.pickListWindows[k]);
    ini.endGroup();
}
