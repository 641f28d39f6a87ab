// A cover image file read into memory: any format Qt's image readers know
// (BMP, GIF, JPEG, PNG and more).
#pragma once

#include <QImage>
#include <QString>

// False for a file of a collection open in this program: every image
// reader asks first, since reading such a file drops the collection's locks.
bool MayReadAsImage(const QString &path);

class CCoverImage {
public:
    CCoverImage() = default;
    explicit CCoverImage(const QString &path) { Load(path); }

    // False for a missing, unreadable or corrupt file; the image is then empty.
    bool Load(const QString &path);

    bool IsLoaded() const { return !m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Image() const { return m_image; }

private:
    QImage m_image;
};
