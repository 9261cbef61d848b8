// Preloaded into an installed program by the installation test: reports where
// the program runs from and that it works, then ends it the normal way.
//
// kartovo: confirms the origin through Coordinate and OK, which fills the
// projection table through the navigation-math library, and reports whether
// Display came on and which libkartovo.so the process has mapped. A message
// box that comes up instead (a library that cannot be loaded) is reported and
// answered; the program then ends itself.
// scenconv: reports the caption of its window.
//
// The report goes line by line to the file named by KARTOVO_PROBE_REPORT.

#include "tests/ship/driver.h"

#include <QFile>
#include <QMessageBox>
#include <QSet>

namespace {

void report(const QString& key, const QString& value)
{
    QFile file(qEnvironmentVariable("KARTOVO_PROBE_REPORT"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        driver::fail(QStringLiteral("cannot write the report: ") + file.errorString());
    file.write((key + QLatin1Char(' ') + value + QLatin1Char('\n')).toUtf8());
}

// Every file of that name the process has mapped.
QStringList mapped(const QString& fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList paths;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (path.endsWith(QLatin1Char('/') + fileName) && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void probeChartProgram(QWidget& bar)
{
    report(QStringLiteral("program"), QStringLiteral("kartovo"));
    report(QStringLiteral("dir"), QCoreApplication::applicationDirPath());
    driver::whenModal([](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        report(QStringLiteral("message"),
               box ? box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) : QString());
        if (box)
            box->accept();
    });
    driver::press(bar, QStringLiteral("Caxisinput"));
    QWidget& coordinates = driver::waitForWindow(QStringLiteral("axisinput"));
    driver::press(coordinates, QStringLiteral("cchange"));
    const bool display = driver::control<QWidget>(bar, QStringLiteral("Cdrawdisplay")).isEnabled();
    report(QStringLiteral("display"), display ? QStringLiteral("on") : QStringLiteral("off"));
    for (const QString& library : mapped(QStringLiteral("libkartovo.so")))
        report(QStringLiteral("library"), library);
    bar.close();
}

void probe()
{
    driver::waitFor(
        [] {
            return driver::findWindow(QStringLiteral("navimap"))
                   || driver::findWindow(QStringLiteral("Form1"));
        },
        QStringLiteral("the program's first window"));
    if (QWidget* bar = driver::findWindow(QStringLiteral("navimap"))) {
        probeChartProgram(*bar);
    } else {
        QWidget* form = driver::findWindow(QStringLiteral("Form1"));
        report(QStringLiteral("program"), QStringLiteral("scenconv"));
        report(QStringLiteral("title"), form->windowTitle());
        form->close();
    }
}

void startProbe()
{
    driver::deadline(60000);
    driver::startWhenRunning(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
