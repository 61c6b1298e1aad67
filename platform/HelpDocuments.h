// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>

namespace zorvane {

// Finds the help and licence documents that ship with the program.
class HelpDocuments
{
public:
    static constexpr std::string_view HelpFileName = "zrvhelp.html";
    static constexpr std::string_view LicenseFileName = "zrvlicense.html";

    // `folder` holds the documents; with or without a trailing "/".
    explicit HelpDocuments(QString folder);

    // The documents of an installed program, and of one started from its build
    // tree: both keep them in share/zorvane/ beside the folder of the executable.
    [[nodiscard]] static HelpDocuments besideProgram();

    [[nodiscard]] const QString& folder() const { return m_folder; }

    // Full path of the document `fileName`, or the empty text when it is missing.
    [[nodiscard]] QString find(std::string_view fileName) const;

private:
    QString m_folder; // with a trailing "/"
};

} // namespace zorvane
