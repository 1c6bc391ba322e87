#include "app/splash_screen.h"

#include "app/application_paths.h"

#include <QConicalGradient>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {
constexpr int tick_interval_ms = 30;
constexpr int rotation_step = 5;
constexpr int outer_radius = 120;
constexpr int inner_radius = outer_radius - 15;
constexpr int track_radius = outer_radius + 40;
constexpr int icon_size = 80;
}  // namespace

SplashScreen::SplashScreen() : QWidget(nullptr) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(400, 400);
    center_on_screen();

    rotation = 0;
    progress = 0;
    max_progress = 100;

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &SplashScreen::update_animation);
    timer->start(tick_interval_ms);
}

void SplashScreen::center_on_screen() {
    // Only the screen's size counts, not its origin.
    move(centred_origin(QGuiApplication::primaryScreen()->geometry().size(), size()));
}

QPoint SplashScreen::centred_origin(QSize screen, QSize splash) {
    // Integer division truncates toward zero; an odd negative offset must round down.
    const auto half_down = [](int offset) { return static_cast<int>(std::floor(offset / 2.0)); };
    return {half_down(screen.width() - splash.width()), half_down(screen.height() - splash.height())};
}

int SplashScreen::progress_arc_span(int progress, int max_progress) {
    // Divide first, then scale: the order decides where truncation lands (35 ticks give -2015).
    const double fraction = static_cast<double>(progress) / max_progress;
    return -static_cast<int>(std::trunc(fraction * 360 * 16));
}

void SplashScreen::update_animation() {
    rotation += rotation_step;
    if (rotation >= 360) rotation = 0;

    progress += 1;
    if (progress >= max_progress) {
        progress = max_progress;
        timer->stop();
        close();
    }
    update();
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int w = width();
    const int h = height();
    const QPointF centre(w / 2, h / 2);

    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, QColor(10, 17, 40));
    background.setColorAt(1, QColor(0, 31, 84));
    painter.fillRect(rect(), background);

    // The two rings' bright parts turn against each other.
    QConicalGradient outer(centre, -rotation);
    outer.setColorAt(0, QColor(0, 212, 255));
    outer.setColorAt(0.5, QColor(0, 100, 200));
    outer.setColorAt(1, QColor(0, 212, 255));
    painter.setPen(QPen(QBrush(outer), 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, outer_radius, outer_radius);

    QConicalGradient inner(centre, rotation);
    inner.setColorAt(0, QColor(0, 150, 200));
    inner.setColorAt(0.5, QColor(0, 255, 255));
    inner.setColorAt(1, QColor(0, 150, 200));
    painter.setPen(QPen(QBrush(inner), 4));
    painter.drawEllipse(centre, inner_radius, inner_radius);

    const QString icon_path = quorvel::qstring_of(quorvel::application_icon_path());
    if (QFile::exists(icon_path)) {
        const QPixmap icon(icon_path);
        if (!icon.isNull()) {
            const QPixmap scaled = icon.scaled(icon_size, icon_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(static_cast<int>(centre.x() - icon_size / 2),
                               static_cast<int>(centre.y() - icon_size / 2), scaled);
        }
    }

    painter.setPen(QPen(QColor(0, 100, 150), 2));
    painter.drawEllipse(centre, track_radius, track_radius);

    painter.setPen(QPen(QColor(0, 212, 255), 4));
    const QRect arc_rect(static_cast<int>(centre.x()) - track_radius, static_cast<int>(centre.y()) - track_radius,
                         track_radius * 2, track_radius * 2);
    painter.drawArc(arc_rect, 90 * 16, progress_arc_span(progress, max_progress));

    painter.setPen(QColor(0, 212, 255));
    painter.setFont(QFont("Arial", 16, QFont::Bold));
    painter.drawText(rect(), Qt::AlignBottom | Qt::AlignCenter, QStringLiteral("Quorvel 启动中..."));
}
