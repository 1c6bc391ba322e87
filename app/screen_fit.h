#pragma once

// Keeping windows on their screen. A layout asks for the height its content
// needs, whatever the screen: on a 768-pixel laptop with a taskbar a window
// sized for its content loses its bottom, buttons included. These helpers
// let such content scroll instead and bound the window by the screen's
// available area (the screen less its taskbars and panels).

#include <QSize>

class QScrollArea;
class QWidget;

namespace quorvel {

// A frameless, transparent scroll area around `content`, which keeps its
// look; it scrolls vertically only, once there is less room than the
// content needs.
QScrollArea* scrolling(QWidget* content);

// How far a window's frame (title bar and borders) adds to its height. Known
// once the window is on screen; until then (X11 learns it from the window
// manager only after mapping) a title bar's height is assumed.
int frame_height(const QWidget& window);

// Gives the window `wanted` as far as its screen's available area holds it
// with its frame, and moves it so it lies inside that area. Meant for a
// window's first show, after its content has been laid out.
void fit_into_screen(QWidget& window, QSize wanted);

}  // namespace quorvel
