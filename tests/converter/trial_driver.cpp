// The converter's window driven from the command line, for the repeated
// trials of scripts/hostile-trials (not a test of the suite):
//
//   converter_trial_driver make <file> <stations> <letter>
//       writes a scenery file of NDB stations named <letter><number>; files
//       made with the same count have the same size whatever the letter.
//   converter_trial_driver convert overwrite|append <output> <scenery file>...
//       converts the files with every kind ticked, as a user would through
//       the window, and prints the progress list's lines.

#include "converter/form1.h"
#include "scenery_writer.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <cstdio>

namespace {

int make(const QString& path, int stations, char letter)
{
    SceneryWriter w;
    w.beginNdbList();
    for (int i = 0; i < stations; ++i)
        w.ndb(std::int16_t(0x0300 + i % 0x100), std::uint8_t(i % 10), w.lat(i % 90), w.lon(i % 360),
              letter + QByteArray::number(i).rightJustified(8, '0'));
    w.end();
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(w.bytes) == w.bytes.size() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("make"))
        return make(args[2], args[3].toInt(), args[4].toLatin1().at(0));
    if (args.size() < 5 || args[1] != QLatin1String("convert")) {
        std::fprintf(stderr, "usage: see the head of trial_driver.cpp\n");
        return 2;
    }
    ScriptedDialogs dialogs;
    Form1 form(dialogs);
    for (QCheckBox* box : {form.Check1, form.Check2, form.Check3, form.Check4})
        box->setChecked(true);
    (args[2] == QLatin1String("append") ? form.Option1 : form.Option2)->setChecked(true);
    dialogs.openAnswers.push_back(args.mid(4));
    dialogs.saveAnswers.push_back(args[3]);
    for (int i = 0; i < 100; ++i)
        dialogs.yesNoAnswers.push_back(true);
    form.execute();
    for (int i = 0; i < form.List1->count(); ++i)
        std::printf("%s\n", form.List1->item(i)->text().toLocal8Bit().constData());
    for (const ScriptedDialogs::Call& call : dialogs.calls)
        if (call.kind == QLatin1String("message"))
            std::printf("message: %s\n", call.text.toLocal8Bit().replace('\r', ' ').constData());
    return 0;
}
