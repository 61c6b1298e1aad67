// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <span>

class QIcon;

namespace zorvane {

// A picture's key and its SVG resource: a row of a window's table of pictures.
struct KeyedPicture
{
    const char* key;
    const char* resource;
};

// Keyed pictures, kept in the order they were added. The pictures are SVG
// resources rendered at the size and pixel ratio they are shown at, so they stay
// sharp on high-density screens.
class ImageList
{
public:
    void add(const QString& key, const QString& resource);
    void add(std::span<const KeyedPicture> pictures);

    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] bool contains(const QString& key) const;

    // The picture under `key` at `size` logical pixels; a null pixmap for an
    // unknown key.
    [[nodiscard]] QPixmap pixmap(const QString& key, QSize size, qreal devicePixelRatio) const;
    // The picture as an icon with renderings at 1x and 2x.
    [[nodiscard]] QIcon icon(const QString& key, QSize size) const;

    // Any SVG resource rendered at `size` logical pixels.
    [[nodiscard]] static QPixmap rendered(const QString& resource, QSize size,
                                          qreal devicePixelRatio);

private:
    struct Entry
    {
        QString key;
        QString resource;
    };
    QList<Entry> m_entries;
};

} // namespace zorvane
