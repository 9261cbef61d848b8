/*
 * Loads the navigation-math library on first demand and hands out its routines as typed function
 * pointers. The two getters cache what resolve() finds, and resolve() loads the library once for
 * both. Every problem ends in fail(), so a getter that returns gives a usable pointer. The loaded
 * state, the directory override and the failure callbacks are shared by the whole file.
 */
#include "render/navmathlibrary.h"

#include "render/libraryfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdlib>
#include <memory>

namespace {

// Kept in one struct so that assigning a fresh one drops the cached pointers together with the
// library they came from.
struct Loaded
{
    std::unique_ptr<QLibrary> library;
    CalcVectorFn calcVector = nullptr;
    HanteiFn hantei = nullptr;
};

QString overrideDirectory;
std::function<void(const QString&)> failureHandler;
std::function<void(const QString&)> failureReport;
Loaded loaded;

[[noreturn]] void fail(const QString& message)
{
    // The handler comes first and has to leave by throwing; if it returned, the exit below would
    // still end the program.
    if (failureHandler)
        failureHandler(message);
    else if (failureReport)
        failureReport(message);
    else
        qCritical("%s", qUtf8Printable(message));
    std::exit(EXIT_FAILURE);
}

QFunctionPointer resolve(const char* routine)
{
    if (!loaded.library) {
        const QString path = navMathLibraryPath();
        // Checked before load(), so a file found damaged is not handed to the loader.
        const QString damaged = damagedLibraryReason(path);
        if (!damaged.isEmpty())
            fail(QStringLiteral("The navigation-math library %1 cannot be loaded:\n%2")
                     .arg(QDir::toNativeSeparators(path), damaged));
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load())
            fail(QStringLiteral("The navigation-math library %1 cannot be loaded:\n%2")
                     .arg(QDir::toNativeSeparators(path), loadFailureReason(path, *library)));
        // Stored only after a successful load: if a handler throws out of fail(), the next call
        // starts again from the path.
        loaded.library = std::move(library);
    }
    const QFunctionPointer function = loaded.library->resolve(routine);
    if (!function)
        fail(
            QStringLiteral("The routine %1 is missing from the navigation-math library %2.")
                .arg(QString::fromLatin1(routine), QDir::toNativeSeparators(navMathLibraryPath())));
    return function;
}

} // namespace

QString navMathLibraryPath()
{
    return programLibraryPath(overrideDirectory, QStringLiteral("libkartovo.so"));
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

void setNavMathFailureReport(std::function<void(const QString&)> report)
{
    failureReport = std::move(report);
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
    // The failure report set by the windows is kept.
    loaded = Loaded{};
}

} // namespace navmathlibrary_testing
