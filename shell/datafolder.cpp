#include "shell/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A folder counts when it holds the sample airports.
bool holdsSampleData(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("airports.txt"))).isFile();
}

} // namespace

QString sampleDataFolder(const QString& programFolder)
{
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("/../../share/kartovo"));
    if (holdsSampleData(installed))
        return installed;
    // The build tree's program finds the source tree's data folder.
    const QString sourceTree = QDir::cleanPath(QStringLiteral(KARTOVO_SOURCE_DATA_DIR));
    if (holdsSampleData(sourceTree))
        return sourceTree;
    return {};
}

QString sampleDataFolder()
{
    return sampleDataFolder(QCoreApplication::applicationDirPath());
}
