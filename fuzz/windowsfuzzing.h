#pragma once
// What the fuzz targets that drive the chart program's real windows share: one
// application on the offscreen platform, made before the first input so that
// its allocations are not taken for leaks of an input; a scratch directory;
// scripted dialogs, so that a message is recorded, never a modal box.

#include "tests/shell/fakedialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

struct WindowsFuzzing
{
    QTemporaryDir directory;
    FakeDialogs dialogs;
};

namespace windowsfuzzing_detail {
// The offscreen platform's notes (it cannot raise a window) would flood the
// output at every input.
inline void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace windowsfuzzing_detail

// Called once from LLVMFuzzerInitialize; the objects live to the end.
inline WindowsFuzzing& startWindowsFuzzing(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(windowsfuzzing_detail::dropMessage);
    new QApplication(*argc, *argv);
    return *new WindowsFuzzing;
}

// `bytes` as the whole file at `path`; a file that cannot be written is a
// fault of the machine, not of the input.
inline void putFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}
