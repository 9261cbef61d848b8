// The floor of the start-up benchmark: a plain Qt program shaped like the
// chart program's bar. "startup_anchor eight" shows a window of eight command
// buttons, captioned, placed and sized as the bar's; "startup_anchor empty"
// the same window without them. The window is named like the bar, so that
// the same probe sees it come up.

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool buttons = argc > 1 && std::strcmp(argv[1], "eight") == 0;

    // The bar's twips at 15 twips a pixel.
    QWidget bar;
    bar.setObjectName(QStringLiteral("navimap"));
    bar.setWindowTitle(QStringLiteral("Kartovo"));
    if (buttons) {
        struct Button
        {
            const char* caption;
            int left;
            int width;
        };
        const std::array<Button, 8> row = {{{"Coordinate", 0, 65},
                                            {"File", 64, 65},
                                            {"Setting", 128, 65},
                                            {"Display", 192, 65},
                                            {"Print", 256, 65},
                                            {"Route", 320, 65},
                                            {"Option", 384, 57},
                                            {"Close", 440, 57}}};
        for (const Button& b : row) {
            auto* button = new QPushButton(QString::fromLatin1(b.caption), &bar);
            button->setGeometry(b.left, 0, b.width, 25);
        }
        bar.findChildren<QPushButton*>()[3]->setEnabled(false);
        bar.findChildren<QPushButton*>()[4]->setEnabled(false);
    }
    bar.setFixedSize(497, 25);
    bar.move(70, 63);
    bar.show();
    return app.exec();
}
