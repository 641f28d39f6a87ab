#include "images/CoverImage.h"

#include <QImageReader>

bool CCoverImage::Load(const QString &path)
{
    m_image = QImage();
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    // A cover saved with a rotation tag shows the way the user sees it elsewhere.
    reader.setAutoTransform(true);
    m_image = reader.read();
    return !m_image.isNull();
}
