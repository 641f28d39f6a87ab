// The program `quill`.
#include <QApplication>

#include "app/QuillApp.h"

int main(int argc, char *argv[])
{
    // Page and browser windows share one graphics context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("DVD Quill"));
    CQuillApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return 0;
    return QApplication::exec();
}
