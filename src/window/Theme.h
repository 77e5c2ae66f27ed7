#pragma once
#include <QColor>
#include <QRect>

// The program's orange, used as the background of every window and panel.
inline const QColor ThemeColor(247, 147, 48);
inline const QColor CanvasGrey(0x80, 0x80, 0x80);
inline const QColor ToolboxGrey(0xE0, 0xE0, 0xE0);

// Window measures are designed in twips; 15 twips make one pixel at the usual setting.
constexpr int Twips(int twips) { return twips / 15; }
inline QRect TwipRect(int x, int y, int width, int height) { return {Twips(x), Twips(y), Twips(width), Twips(height)}; }

class QWidget;
// Gives a window or panel the theme colour as its background.
void SetThemeBackground(QWidget* widget);
