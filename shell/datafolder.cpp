#include "shell/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString dataFolderFor(const QString& programDir)
{
    // The relative path from the program's folder to the data, as installed.
    const QDir installed(QDir(programDir).filePath(QStringLiteral(KARTOVO_PROGRAM_TO_DATA)));
    if (installed.exists())
        return installed.canonicalPath();
    const QDir sources(QStringLiteral(KARTOVO_SOURCE_DATA_DIR));
    if (sources.exists())
        return sources.canonicalPath();
    return {};
}

QString dataFolder()
{
    // The folder of the real file, also when started through a link in bin/.
    return dataFolderFor(QCoreApplication::applicationDirPath());
}

QString dataFile(const QString& name)
{
    const QString folder = dataFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}
