#include "shell/checkboxvalue.h"

#include <QCheckBox>

std::int16_t checkBoxValue(const QCheckBox& box)
{
    switch (box.checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

bool setCheckBoxValue(QCheckBox& box, std::int16_t value)
{
    switch (value) {
    case 0:
    case 1:
        box.setTristate(false);
        box.setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
        return true;
    case 2:
        // Grey can be set by the program only: the user's first click moves
        // the box on to ticked, after which it has two states again.
        box.setCheckState(Qt::PartiallyChecked);
        QObject::connect(
            &box, &QCheckBox::clicked, &box, [&box] { box.setTristate(false); },
            Qt::SingleShotConnection);
        return true;
    default:
        return false;
    }
}
