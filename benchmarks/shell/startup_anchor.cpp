// The floor of the start-up benchmark: a plain Qt program shaped like the
// chart program's bar.
//   startup_anchor X Y WIDTH HEIGHT [BUTTON...]
// shows a window of that place and size holding one command button for each
// BUTTON, given as "x,y,width,height,enabled,caption". The benchmark takes
// these from the bar itself (the probe's "describe"), so that the anchor
// always has the bar's buttons; without any the window is empty. The window
// is named like the bar, so that the same probe sees it come up.

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: startup_anchor X Y WIDTH HEIGHT [x,y,w,h,enabled,caption...]\n");
        return 2;
    }
    QWidget bar;
    bar.setObjectName(QStringLiteral("navimap"));
    bar.setWindowTitle(QStringLiteral("Kartovo"));
    for (int i = 5; i < argc; ++i) {
        const QStringList field = QString::fromUtf8(argv[i]).split(QLatin1Char(','));
        if (field.size() < 6)
            return 2;
        auto* button = new QPushButton(field.mid(5).join(QLatin1Char(',')), &bar);
        button->setGeometry(field[0].toInt(), field[1].toInt(), field[2].toInt(), field[3].toInt());
        button->setEnabled(field[4] == QLatin1String("1"));
    }
    bar.setFixedSize(QString::fromUtf8(argv[3]).toInt(), QString::fromUtf8(argv[4]).toInt());
    bar.move(QString::fromUtf8(argv[1]).toInt(), QString::fromUtf8(argv[2]).toInt());
    bar.show();
    return app.exec();
}
