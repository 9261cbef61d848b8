#include "shell/checkvalue.h"

#include <QCheckBox>

namespace {

const char greyWatchProperty[] = "kartovoGreyWatch";

// Grey needs Qt's third state; a user's click must not reach it, so after any
// click the box is a two-state box again (grey clicked becomes ticked).
void watchUserClicks(QCheckBox& box)
{
    if (box.property(greyWatchProperty).toBool())
        return;
    box.setProperty(greyWatchProperty, true);
    QCheckBox* watched = &box;
    QObject::connect(&box, &QCheckBox::clicked, &box, [watched] {
        if (watched->checkState() == Qt::PartiallyChecked)
            watched->setCheckState(Qt::Checked);
        watched->setTristate(false);
    });
}

} // namespace

std::int16_t checkValue(const QCheckBox& box)
{
    switch (box.checkState()) {
    case Qt::Unchecked:
        return CHECK_CLEAR;
    case Qt::Checked:
        return CHECK_TICKED;
    case Qt::PartiallyChecked:
        return CHECK_GREY;
    }
    return CHECK_CLEAR;
}

bool setCheckValue(QCheckBox& box, int value)
{
    switch (value) {
    case CHECK_CLEAR:
        box.setTristate(false);
        box.setCheckState(Qt::Unchecked);
        return true;
    case CHECK_TICKED:
        box.setTristate(false);
        box.setCheckState(Qt::Checked);
        return true;
    case CHECK_GREY:
        watchUserClicks(box);
        box.setTristate(true);
        box.setCheckState(Qt::PartiallyChecked);
        return true;
    default:
        return false;
    }
}
