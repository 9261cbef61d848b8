/*
 * Hands the registry the shut-down order by window name, with the main bar named apart as the
 * window that stays.
 */
#include "shell/windowregistry.h"

void unloadWindows()
{
    static const QStringList shutDownOrder = {
        QStringLiteral("axisinput"), QStringLiteral("drawbox"),    QStringLiteral("setting"),
        QStringLiteral("optionbox"), QStringLiteral("Filedialog"), QStringLiteral("airportlist"),
        QStringLiteral("vorlist"),   QStringLiteral("ndblist")};
    unloadWindowsInOrder(shutDownOrder, QStringLiteral("navimap"));
}
