// SPDX-License-Identifier: MIT
#include "HelpDocuments.h"

#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvane {

HelpDocuments::HelpDocuments(QString folder)
    : m_folder(AppFolders::withTrailingSlash(folder))
{}

HelpDocuments HelpDocuments::besideProgram()
{
    return HelpDocuments(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/../share/zorvane")));
}

QString HelpDocuments::find(std::string_view fileName) const
{
    const QString path =
        m_folder + QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
    const QFileInfo document(path);
    if (!document.isFile()) {
        return {};
    }
    return document.absoluteFilePath();
}

} // namespace zorvane
