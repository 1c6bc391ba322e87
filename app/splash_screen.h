#pragma once

#include <QWidget>

class QTimer;

// The start-up animation: two counter-turning glowing rings around the
// application icon and a progress arc that closes the splash when full.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    SplashScreen();

    void center_on_screen();

    // Where a splash of `splash` size sits centred on a screen of `screen`
    // size: each offset halved with rounding down, so a screen smaller than
    // the splash puts it one pixel further left or up, never right or down.
    static QPoint centred_origin(QSize screen, QSize splash);

    // The progress arc's span in sixteenths of a degree; negative runs clockwise.
    static int progress_arc_span(int progress, int max_progress);

    int rotation = 0;
    int progress = 0;
    int max_progress = 100;
    QTimer* timer = nullptr;

public slots:
    void update_animation();

protected:
    void paintEvent(QPaintEvent* event) override;
};
