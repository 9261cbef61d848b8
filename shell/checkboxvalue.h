#pragma once
// Check-box values as the chart program keeps them: 0 clear, 1 ticked, 2 grey;
// only 1 counts as set. Qt numbers its states otherwise (Qt::Checked is 2), so
// the two are mapped here and nowhere else.

#include <cstdint>

class QCheckBox;

std::int16_t checkBoxValue(const QCheckBox& box);

// Sets a box from a kept value. A value outside 0..2 leaves the box as it is
// and gives false. A grey box that the user clicks turns ticked and from then
// on only toggles between clear and ticked, as a box the user set himself.
bool setCheckBoxValue(QCheckBox& box, std::int16_t value);
