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

QString dataFolderFor(const QString& programDir)
{
    const QString installed = QDir::cleanPath(programDir + QStringLiteral("/../../share/kartovo"));
    if (holdsSampleData(installed))
        return installed;
    // The build tree's program finds the source tree's data folder.
    const QString sourceTree = QDir::cleanPath(QStringLiteral(KARTOVO_SOURCE_DATA_DIR));
    if (holdsSampleData(sourceTree))
        return sourceTree;
    return {};
}

QString dataFolder()
{
    // The folder of the real file, also when started through a link in bin/.
    return dataFolderFor(QCoreApplication::applicationDirPath());
}
