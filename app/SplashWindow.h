// The window shown for a moment while the program starts.
//
// Use: CSplashWindow::ShowSplash(); it centres itself on the screen, needs
// no owner and deletes itself after 2000 ms or when clicked.
#pragma once

#include <QPixmap>
#include <QSplashScreen>

class CSplashWindow : public QSplashScreen {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 2000;

    // A null picture shows the program's name and version drawn here.
    explicit CSplashWindow(const QPixmap &picture = {});
    static CSplashWindow *ShowSplash(const QPixmap &picture = {});

    // The card drawn when the program has no splash picture of its own.
    static QPixmap DrawCard();

protected:
    void mousePressEvent(QMouseEvent *event) override; // a click closes it
};
