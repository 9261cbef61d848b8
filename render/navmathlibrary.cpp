#include "render/navmathlibrary.h"

#include "shell/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdlib>
#include <memory>

namespace {

struct Loaded
{
    std::unique_ptr<QLibrary> library;
    CalcVectorFn calcVector = nullptr;
    HanteiFn hantei = nullptr;
};

QString overrideDirectory;
std::function<void(const QString&)> failureHandler;
Loaded loaded;

[[noreturn]] void fail(const QString& message)
{
    if (failureHandler)
        failureHandler(message);
    else
        dialogs().message(nullptr, message, QStringLiteral("Kartovo"));
    std::exit(EXIT_FAILURE);
}

QFunctionPointer resolve(const char* routine)
{
    if (!loaded.library) {
        auto library = std::make_unique<QLibrary>(navMathLibraryPath());
        if (!library->load())
            fail(QStringLiteral("The navigation-math library %1 cannot be loaded:\n%2")
                     .arg(QDir::toNativeSeparators(library->fileName()), library->errorString()));
        loaded.library = std::move(library);
    }
    const QFunctionPointer function = loaded.library->resolve(routine);
    if (!function)
        fail(QStringLiteral("The routine %1 is missing from the navigation-math library %2.")
                 .arg(QString::fromLatin1(routine),
                      QDir::toNativeSeparators(loaded.library->fileName())));
    return function;
}

} // namespace

QString navMathLibraryPath()
{
    const QString directory =
        overrideDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : overrideDirectory;
    // An absolute file name: QLibrary then looks in that directory only (it may
    // try variants of the name there), never in the current directory or on a
    // search path.
    return QDir(directory).absoluteFilePath(QStringLiteral("libkartovo.so"));
}

CalcVectorFn calcVectorRoutine()
{
    if (!loaded.calcVector)
        loaded.calcVector = reinterpret_cast<CalcVectorFn>(resolve("calc_vector"));
    return loaded.calcVector;
}

HanteiFn hanteiRoutine()
{
    if (!loaded.hantei)
        loaded.hantei = reinterpret_cast<HanteiFn>(resolve("hantei"));
    return loaded.hantei;
}

namespace navmathlibrary_testing {

void setDirectory(const QString& directory)
{
    overrideDirectory = directory;
    loaded = Loaded{};
}

void setFailureHandler(std::function<void(const QString&)> handler)
{
    failureHandler = std::move(handler);
}

void reset()
{
    overrideDirectory.clear();
    failureHandler = nullptr;
    loaded = Loaded{};
}

} // namespace navmathlibrary_testing
