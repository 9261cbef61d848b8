#pragma once
// What the print system says of a print queue and of the last job sent to it,
// so that a queue that is stopped or takes no jobs is never reported as a
// success. Asked of the system's print library where it is there (it is what
// Qt prints through); where it is not, nothing can be asked and nothing is
// said.

#include <QString>

// Why a page sent to the queue now would not be printed, or empty: the queue
// refuses jobs, or it is stopped (a job then waits in it).
struct PrintQueueState
{
    bool refusesJobs = false;
    bool stopped = false;
    QString reason; // the queue's own message, may be empty
};
PrintQueueState printQueueState(const QString& printerName);

// Why the print system refused the last job sent from this thread, or empty
// when it took it.
QString lastPrintJobRefusal();
