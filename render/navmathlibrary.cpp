#include "render/navmathlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    if (failureHandler)
        failureHandler(message);
    else if (failureReport)
        failureReport(message);
    else
        qCritical("%s", qUtf8Printable(message));
    std::exit(EXIT_FAILURE);
}

// Why the library file at `path` could not be loaded. QLibrary goes on to
// name variants (liblibkartovo.so) when the file itself is missing, and puts
// the last of them in its error text; the file the program looked for is
// what the user can act on, so a file that cannot be opened is reported with
// the reason the system gives for it. A file that is there but is refused
// by the loader stops QLibrary's search at that file, and the loader's text
// then names it.
QString loadFailureReason(const QString& path, const QLibrary& library)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    file.close();
    QString reason = library.errorString();
    // "Cannot load library <path>: (<loader's text>)": the path is named
    // already, the loader's text is the reason.
    const QString prefix = QStringLiteral("Cannot load library %1: ").arg(path);
    if (reason.startsWith(prefix)) {
        reason.remove(0, prefix.size());
        if (reason.startsWith(u'(') && reason.endsWith(u')'))
            reason = reason.mid(1, reason.size() - 2);
    }
    return reason;
}

// The system's loader maps each loadable segment of a library from the file
// and meets a bus error where a segment lies past the file's end (a copy cut
// short, say): such a file is refused before it is loaded. Empty when the
// file looks whole, or is no library of this system at all (the loader then
// says why), or cannot be opened (its reason is found later).
QString damagedLibraryReason(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info = {};
    if (fstat(fd, &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a plain file");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto readAt = [fd](void* to, std::size_t length, std::uint64_t at) {
        return ::pread(fd, to, length, off_t(at)) == ssize_t(length);
    };
    ElfW(Ehdr) header = {};
    unsigned char ident[EI_NIDENT] = {};
    if (!readAt(ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return {};
    if (!readAt(&header, sizeof header, 0))
        return QStringLiteral("the file is damaged: it ends inside its header");
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)
        || header.e_phentsize != sizeof(ElfW(Phdr)))
        return {};
    const std::uint64_t tableEnd =
        std::uint64_t(header.e_phoff) + std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || tableEnd > size)
        return QStringLiteral("the file is damaged: its program headers run past its end");
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment = {};
        if (!readAt(&segment, sizeof segment, header.e_phoff + std::uint64_t(i) * sizeof segment))
            return QStringLiteral("the file is damaged: its program headers cannot be read");
        if (segment.p_type == PT_LOAD
            && (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
            return QStringLiteral("the file is damaged: a segment runs past its end");
    }
    return {};
}

QFunctionPointer resolve(const char* routine)
{
    if (!loaded.library) {
        const QString path = navMathLibraryPath();
        const QString damaged = damagedLibraryReason(path);
        if (!damaged.isEmpty())
            fail(QStringLiteral("The navigation-math library %1 cannot be loaded:\n%2")
                     .arg(QDir::toNativeSeparators(path), damaged));
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load())
            fail(QStringLiteral("The navigation-math library %1 cannot be loaded:\n%2")
                     .arg(QDir::toNativeSeparators(path), loadFailureReason(path, *library)));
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
    loaded = Loaded{};
}

} // namespace navmathlibrary_testing
