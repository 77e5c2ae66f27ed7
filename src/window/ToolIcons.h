#pragma once
#include <QIcon>

// The toolbox artwork, drawn in code: -1 pointer, 0 zoom in, 1 zoom out, 2 move,
// 3 spray, 4 eraser, 5 marking, 6 colour picker, 7 pencil, 8 brush, 9 line, 10 rectangle,
// 11 ellipse, 12 fill, 13 gradient, 14 text.
QIcon ToolIcon(int tool);
// The arrows that swap the two colours.
QIcon SwapIcon();
