/*
 * Asks CUPS for the state of a print queue and for the error of the last request, through
 * functions looked up at run time. cups() does the lookup once and keeps the resulting table. Both
 * public functions first check that the table is complete and otherwise return an empty answer.
 */
#include "render/printqueue.h"

#include <QLibrary>

namespace {

// The print library's own types, as its interface fixes them.
struct CupsOption
{
    char* name;
    char* value;
};
// The library fills this in and the code reads it by pointer, so field order and types must match
// the C layout.
struct CupsDest
{
    char* name;
    char* instance;
    int isDefault;
    int numOptions;
    CupsOption* options;
};
using GetNamedDest = CupsDest* (*)(void* http, const char* name, const char* instance);
using GetOption = const char* (*)(const char* name, int numOptions, CupsOption* options);
using FreeDests = void (*)(int numDests, CupsDest* dests);
using LastError = int (*)();
using LastErrorString = const char* (*)();

// IPP status codes from here on are errors.
constexpr int IPP_STATUS_ERROR_BAD_REQUEST = 0x0400;
// "printer-state" of a stopped queue.
constexpr int IPP_PRINTER_STOPPED = 5;

struct Cups
{
    GetNamedDest getNamedDest = nullptr;
    GetOption getOption = nullptr;
    FreeDests freeDests = nullptr;
    LastError lastError = nullptr;
    LastErrorString lastErrorString = nullptr;

    bool usable() const
    {
        return getNamedDest && getOption && freeDests && lastError && lastErrorString;
    }
};

const Cups& cups()
{
    // Initialised once; a failed load is kept too and not tried again.
    static const Cups loaded = [] {
        Cups c;
        // The QLibrary object goes out of scope here, but its destructor does not unload the
        // library, so the resolved pointers stay valid.
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return c;
        c.getNamedDest = reinterpret_cast<GetNamedDest>(library.resolve("cupsGetNamedDest"));
        c.getOption = reinterpret_cast<GetOption>(library.resolve("cupsGetOption"));
        c.freeDests = reinterpret_cast<FreeDests>(library.resolve("cupsFreeDests"));
        c.lastError = reinterpret_cast<LastError>(library.resolve("cupsLastError"));
        c.lastErrorString =
            reinterpret_cast<LastErrorString>(library.resolve("cupsLastErrorString"));
        return c;
    }();
    return loaded;
}

} // namespace

PrintQueueState printQueueState(const QString& printerName)
{
    PrintQueueState state;
    const Cups& c = cups();
    if (!c.usable() || printerName.isEmpty())
        return state;
    CupsDest* dest = c.getNamedDest(nullptr, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return state;
    // An option that is absent becomes an empty string, which is neither "false" nor, through
    // toInt() giving 0, the stopped state.
    const auto option = [&](const char* name) {
        const char* value = c.getOption(name, dest->numOptions, dest->options);
        return value ? QString::fromUtf8(value) : QString();
    };
    state.refusesJobs = option("printer-is-accepting-jobs") == QLatin1String("false");
    state.stopped = option("printer-state").toInt() == IPP_PRINTER_STOPPED;
    state.reason = option("printer-state-reasons");
    if (state.reason == QLatin1String("none"))
        state.reason.clear();
    // Only after the last option is read, since the values belong to dest; fromUtf8 has copied the
    // reason.
    c.freeDests(1, dest);
    return state;
}

QString lastPrintJobRefusal()
{
    const Cups& c = cups();
    if (!c.usable() || c.lastError() < IPP_STATUS_ERROR_BAD_REQUEST)
        return {};
    const char* text = c.lastErrorString();
    // An empty result means the job was taken, so a refusal without a message still needs some
    // text.
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("the job was refused");
}
