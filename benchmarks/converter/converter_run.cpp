// The converter as one process, for the benchmarks that time the whole
// program: the real application object and window, the dialogs answered from
// the command line instead of by a user.
//
//   converter_run app                     the application object, then quit
//   converter_run window                  the window up to its first paint
//   converter_run convert INPUT OUTPUT    and then Execute with all four kinds
//                                         ticked, INPUT into OUTPUT (over write)
//
// At the end it writes its peak memory to standard output, the line "VmHWM:"
// of /proc/self/status.

#include "converter/form1.h"
#include "tests/converter/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Runs once the window has painted itself for the first time.
class FirstPaint : public QObject
{
public:
    template <typename Then>
    FirstPaint(QWidget* window, Then then)
        : m_then(then)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_then) {
            auto then = std::move(m_then);
            m_then = nullptr;
            // After this paint has been done.
            QTimer::singleShot(0, watched, then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

void printPeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            std::printf("%s\n", line.constData());
    }
}

int run(int argc, char* argv[]);

} // namespace

int main(int argc, char* argv[])
{
    const int status = run(argc, argv);
    printPeakMemory();
    return status;
}

namespace {

int run(int argc, char* argv[])
{
    const bool convert = argc == 4 && std::strcmp(argv[1], "convert") == 0;
    const bool window = convert || (argc == 2 && std::strcmp(argv[1], "window") == 0);
    if (!convert && !window && !(argc == 2 && std::strcmp(argv[1], "app") == 0)) {
        std::fprintf(stderr, "usage: converter_run app | window | convert INPUT OUTPUT\n");
        return 2;
    }
    const QString input = convert ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString output = convert ? QString::fromLocal8Bit(argv[3]) : QString();

    QApplication app(argc, argv);
    if (!window)
        return 0;
    ScriptedDialogs dialogs;
    Form1 form(dialogs);
    int status = 0;
    FirstPaint painted(&form, [&] {
        if (convert) {
            dialogs.openAnswers.push_back(QStringList{input});
            dialogs.saveAnswers.push_back(output);
            for (QCheckBox* box : {form.Check1, form.Check2, form.Check3, form.Check4})
                box->setChecked(true);
            form.Command1->click();
            if (!dialogs.kinds().endsWith(QStringLiteral("save")))
                status = 1; // a message box came up: the conversion failed
        }
        app.quit();
    });
    form.show();
    app.exec();
    return status;
}

} // namespace
