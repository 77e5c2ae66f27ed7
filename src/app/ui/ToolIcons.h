#pragma once
#include <QIcon>

// The toolbox artwork, drawn in code: -1 pointer, 0 zoom in, 1 zoom out, 2 move,
// 3 spray, 4 eraser, 5 marking, 6 colour picker.
QIcon ToolIcon(int tool);
// The arrows that swap the two colours.
QIcon SwapIcon();
