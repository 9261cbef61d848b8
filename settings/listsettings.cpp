/*
 * Turns the pick lists' boxes and the window sizes into texts by key and back. Reading checks each
 * value and falls back to the defaults of ListSettings, while writing changes the caller's map in
 * place and leaves other keys alone. Both directions share the key names below, so a renamed key
 * loses the values already stored.
 */
#include "settings/listsettings.h"

#include "settings/ownsettingsfile.h"

namespace {

const QString LOAD_KEY = QStringLiteral("Option/pickListsLoad");
const QString SAVE_KEY = QStringLiteral("Option/pickListsSave");
const QString DRAW_BOX = QStringLiteral("DrawBox");
// In the order of ListSettings::pickListWindows, which is matched by index alone.
const std::array<QString, 3> PICK_LIST_WINDOWS = {
    QStringLiteral("AirportList"), QStringLiteral("VorList"), QStringLiteral("NdbList")};

// Larger than any screen, in twips.
constexpr int MAX_SIZE_TWIPS = 1440 * 1000;

// A size counts only when both numbers parse and lie from 1 to MAX_SIZE_TWIPS; one bad side drops
// the other too. Missing keys and the empty texts of writeSize fail toInt and so read back as
// none.
std::optional<SizeTwips> readSize(const QMap<QString, QString>& values, const QString& window)
{
    bool widthOk = false;
    bool heightOk = false;
    const int width = values.value(window + QStringLiteral("/width")).toInt(&widthOk);
    const int height = values.value(window + QStringLiteral("/height")).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0 || width > MAX_SIZE_TWIPS
        || height > MAX_SIZE_TWIPS)
        return std::nullopt;
    return SizeTwips{width, height};
}

void writeSize(QMap<QString, QString>& values, const QString& window,
               const std::optional<SizeTwips>& size)
{
    const QString width = window + QStringLiteral("/width");
    const QString height = window + QStringLiteral("/height");
    // No size is written as empty texts where one was kept (the file keeps
    // the keys it holds), and not at all where none was.
    if (!size) {
        if (values.contains(width) || values.contains(height)) {
            values[width] = QString();
            values[height] = QString();
        }
        return;
    }
    values[width] = QString::number(size->width);
    values[height] = QString::number(size->height);
}

} // namespace

ListSettings readListSettings(const QMap<QString, QString>& values)
{
    ListSettings settings;
    const std::optional<std::int16_t> load = storedBoxValue(values, LOAD_KEY);
    const std::optional<std::int16_t> save = storedBoxValue(values, SAVE_KEY);
    // The two boxes are taken together or not at all: with one unusable, both stay ticked and
    // flagsStored stays false.
    if (load && save) {
        settings.loadFlag = *load;
        settings.saveFlag = *save;
        settings.flagsStored = true;
    }
    settings.drawBox = readSize(values, DRAW_BOX);
    for (std::size_t k = 0; k < PICK_LIST_WINDOWS.size(); ++k)
        settings.pickListWindows[k] = readSize(values, PICK_LIST_WINDOWS[k]);
    return settings;
}

void writeListSettings(QMap<QString, QString>& values, const ListSettings& settings)
{
    values[LOAD_KEY] = QString::number(settings.loadFlag);
    values[SAVE_KEY] = QString::number(settings.saveFlag);
    writeSize(values, DRAW_BOX, settings.drawBox);
    for (std::size_t k = 0; k < PICK_LIST_WINDOWS.size(); ++k)
        writeSize(values, PICK_LIST_WINDOWS[k], settings.pickListWindows[k]);
}
