#include "images/CoverImage.h"

#include <QImageReader>

#include "db/SqliteConnection.h"

bool MayReadAsImage(const QString &path)
{
    // Reading an open collection's file as a picture would drop the locks
    // that keep its log safe from other programs.
    return !CSqliteConnection::IsDatabaseFileInUse(path.toStdString());
}

bool CCoverImage::Load(const QString &path)
{
    m_image = QImage();
    if (path.isEmpty() || !MayReadAsImage(path))
        return false;
    QImageReader reader(path);
    // A cover saved with a rotation tag shows the way the user sees it elsewhere.
    reader.setAutoTransform(true);
    m_image = reader.read();
    return !m_image.isNull();
}
