/*
 * A splash window that shows either the given picture or, when that picture is null, a card drawn
 * by DrawCard. ShowSplash creates the window, centres it and paints it at once. The window closes
 * itself after kLifetimeMs or on a mouse press, and deletes itself when it closes.
 */
#include "app/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "gui/QtStrings.h"
#include "shell/ProgramVersions.h"

CSplashWindow::CSplashWindow(const QPixmap &picture) : QSplashScreen(picture.isNull() ? DrawCard() : picture)
{
    // A close from the timer or from a click deletes the window, so any pointer returned by
    // ShowSplash dangles once the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Because `this` is the context object, the timer goes away with the window if a click deleted
    // it first.
    QTimer::singleShot(kLifetimeMs, this, &QWidget::close);
}

void CSplashWindow::mousePressEvent(QMouseEvent *) { close(); }

CSplashWindow *CSplashWindow::ShowSplash(const QPixmap &picture)
{
    auto *splash = new CSplashWindow(picture);
    // With no primary screen the window stays where it was created.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
    // Paints the window now rather than from the event loop, so the card shows while start-up
    // still blocks that loop.
    splash->repaint();
    return splash;
}

QPixmap CSplashWindow::DrawCard()
{
    QPixmap card(480, 240);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, card.height());
    sky.setColorAt(0, QColor(0x1c, 0x2a, 0x4a));
    sky.setColorAt(1, QColor(0x06, 0x0b, 0x18));
    painter.fillRect(card.rect(), sky);

    // A disc, the program's subject.
    const QPointF centre(385, 120);
    // The highlight's focal point sits 25 px up and to the left of the centre, inside the disc of
    // radius 75.
    QRadialGradient shine(centre, 80, centre - QPointF(25, 25));
    shine.setColorAt(0, QColor(0xf2, 0xf4, 0xf8));
    shine.setColorAt(1, QColor(0x8c, 0x98, 0xb0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(centre, 75, 75);
    // The hole uses the same gradient as the background, so it matches the sky behind it at that
    // height.
    painter.setBrush(sky);
    painter.drawEllipse(centre, 14, 14);

    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(24, 70, 280, 50), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kProgramName));
    QFont small = painter.font();
    small.setPointSize(11);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(26, 120, 280, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     ToQString(AboutVersionText(QUILL_VERSION)));
    painter.drawText(QRect(26, 190, 280, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Your DVD and laserdisc collection"));
    return card;
}
