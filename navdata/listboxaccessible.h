#pragma once
// What a screen reader sees of a list box: a list whose rows it reads on
// demand. The platform's own list interface makes one object for every row
// it is ever asked about and keeps it, each following the row through every
// later change of the list: after a reader has gone through a list of a
// hundred thousand items, every change of the list walks them all. Here a row
// object is made when asked for and only the last few hundred are kept; a
// change of the list lets go of the rows it moves.

class ListBox;

// Gives `box` this accessible interface. The list box calls it once it is
// made; it replaces an interface the platform made for the box while the box
// was still being built.
void makeListBoxAccessible(ListBox& box);

// Rows a list box keeps as objects for screen readers at most.
inline constexpr int ACCESSIBLE_ROWS_KEPT = 256;
