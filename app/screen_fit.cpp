#include "app/screen_fit.h"

#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorvel {

QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(content);
    // The window's own background shows through, as it did behind the
    // content; setWidget() has just made the content paint its own.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

int frame_height(const QWidget& window) {
    const int known = window.frameGeometry().height() - window.geometry().height();
    if (known > 0 || window.windowFlags().testFlag(Qt::FramelessWindowHint)) return known;
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

void fit_into_screen(QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const int frame_width = window.frameGeometry().width() - window.geometry().width();
    const int frame = frame_height(window);
    const QSize room(available.width() - frame_width, available.height() - frame);
    const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSize());
    window.resize(size);
    // pos() is the frame's corner: the frame must end inside the area too.
    const int right = available.right() + 1 - (size.width() + frame_width);
    const int bottom = available.bottom() + 1 - (size.height() + frame);
    window.move(std::clamp(window.x(), available.left(), std::max(available.left(), right)),
                std::clamp(window.y(), available.top(), std::max(available.top(), bottom)));
}

}  // namespace quorvel
