// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "StepButton.h"
#include "flows/SecretSelectionFlow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace zorvane {
namespace {

QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

} // namespace

void MainWindow::takeFiles(const QStringList& paths)
{
    takeFilesOn(paths, nullptr);
}

// One file on a file step is that step's choice. Elsewhere the first file of a
// drop goes where the user stands: the secret, then the carrier, then a new
// secret; a second file is the carrier of the secret just taken.
void MainWindow::takeFilesOn(const QStringList& paths, const QWidget* target)
{
    if (paths.isEmpty() || isBusy()) {
        return;
    }
    SecretSelectionFlow selection(*this);
    if (target == secretStep_) {
        selection.takeSecretFile(paths.first());
    } else if (target == carrierStep_) {
        selection.takeCarrierFile(paths.first());
    } else if (paths.size() > 1) {
        selection.takeSecretFile(paths[0]);
        if (!secretPath().isEmpty() && carrierPath().isEmpty()) {
            selection.takeCarrierFile(paths[1]);
        }
    } else if (!secretPath().isEmpty() && carrierPath().isEmpty()) {
        selection.takeCarrierFile(paths.first());
    } else {
        selection.takeSecretFile(paths.first());
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isBusy() && !LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!isBusy() && !LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (isBusy() || paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QWidget* target = childAt(event->position().toPoint());
    // The checks may show message boxes: they come after the drop has ended, so
    // the program the file came from is not left waiting for it.
    QTimer::singleShot(0, this, [this, paths, target] { takeFilesOn(paths, target); });
}

} // namespace zorvane
