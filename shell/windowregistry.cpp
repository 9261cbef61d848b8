#include "shell/windowregistry.h"

#include <QHash>
#include <QStringList>

namespace {

QHash<QString, QPointer<QWidget>>& loadedWindows()
{
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}

const char mainWindowName[] = "navimap";

} // namespace

namespace windowregistry_detail {

QPointer<QWidget>& slot(const QString& name)
{
    return loadedWindows()[name];
}

} // namespace windowregistry_detail

void unloadWindows()
{
    static const QStringList shutDownOrder = {
        QStringLiteral("axisinput"), QStringLiteral("drawbox"),    QStringLiteral("setting"),
        QStringLiteral("optionbox"), QStringLiteral("Filedialog"), QStringLiteral("airportlist"),
        QStringLiteral("vorlist"),   QStringLiteral("ndblist")};

    QHash<QString, QPointer<QWidget>>& windows = loadedWindows();
    QStringList order = shutDownOrder;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        if (!order.contains(it.key()) && it.key() != QLatin1String(mainWindowName))
            order.append(it.key());

    for (const QString& name : order) {
        const auto it = windows.find(name);
        if (it == windows.end())
            continue;
        delete it->data();
        windows.erase(it);
    }
}

void showWindow(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}
