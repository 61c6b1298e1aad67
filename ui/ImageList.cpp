// SPDX-License-Identifier: MIT
#include "ImageList.h"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

namespace zorvane {

void ImageList::add(std::span<const KeyedPicture> pictures)
{
    for (const KeyedPicture& picture : pictures) {
        add(QLatin1String(picture.key), QLatin1String(picture.resource));
    }
}

void ImageList::add(const QString& key, const QString& resource)
{
    m_entries.append({key, resource});
}

QStringList ImageList::keys() const
{
    QStringList result;
    for (const Entry& entry : m_entries) {
        result.append(entry.key);
    }
    return result;
}

bool ImageList::contains(const QString& key) const
{
    return keys().contains(key);
}

QPixmap ImageList::pixmap(const QString& key, QSize size, qreal devicePixelRatio) const
{
    for (const Entry& entry : m_entries) {
        if (entry.key == key) {
            return rendered(entry.resource, size, devicePixelRatio);
        }
    }
    return {};
}

QPixmap ImageList::rendered(const QString& resource, QSize size, qreal devicePixelRatio)
{
    QPixmap picture(size * devicePixelRatio);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QIcon ImageList::icon(const QString& key, QSize size) const
{
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap picture = pixmap(key, size, ratio);
        if (!picture.isNull()) {
            result.addPixmap(picture);
        }
    }
    return result;
}

} // namespace zorvane
