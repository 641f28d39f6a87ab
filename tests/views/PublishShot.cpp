// Shows a published site's page in a web view with scripts off, as a reader's
// browser would, and saves a picture of it (run under Xvfb:
// quillpublishshot SITE/index.html OUT.png).
#include <QApplication>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillpublishshot PAGE.html OUT.png\n");
        return 2;
    }
    QWebEngineView view;
    view.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    view.resize(1100, 760);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    if (!loaded.wait(20000) || !loaded.first().first().toBool()) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    // Pictures are painted after the load is reported.
    QSignalSpy painted(&view, &QWebEngineView::renderProcessTerminated);
    painted.wait(1500);
    return view.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
