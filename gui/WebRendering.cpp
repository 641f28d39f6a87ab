/*
 * Switches Qt Quick to its software renderer unless the environment already names a backend.
 */
#include "gui/WebRendering.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

void ChooseWebRendering()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
