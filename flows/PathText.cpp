// SPDX-License-Identifier: MIT
#include "PathText.h"

#include "engine/zorvane/DisplayText.h"

#include <QByteArray>
#include <QFile>

namespace zorvane::pathtext {

QString BareFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

std::string EnginePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString DisplayPath(const std::string& path)
{
    return QString::fromStdString(DisplayText(path));
}

QString DisplayPath(const QString& text)
{
    return DisplayPath(EnginePath(text));
}

} // namespace zorvane::pathtext
