#pragma once
// Check-box values as the program keeps them: 0 clear, 1 ticked, 2 grey; only
// 1 counts as set. Qt numbers its states otherwise (Qt::Checked is 2,
// Qt::PartiallyChecked 1), so every value goes through here and Qt's numbers
// are never stored.

#include <cstdint>

class QCheckBox;

inline constexpr std::int16_t CHECK_CLEAR = 0;
inline constexpr std::int16_t CHECK_TICKED = 1;
inline constexpr std::int16_t CHECK_GREY = 2;

// The box's value: 0, 1 or 2.
std::int16_t checkValue(const QCheckBox& box);

// Sets the box to a value 0, 1 or 2. Any other value leaves the box as it is
// and gives false. A box set grey by the program still changes between clear
// and ticked only when the user clicks it, as a two-state box does.
bool setCheckValue(QCheckBox& box, int value);
