// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "StepButton.h"
#include "flows/FileChoice.h"
#include "flows/FilePairing.h"
#include "flows/FlowTexts.h"
#include "flows/PathText.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/UnhideFlow.h"
#include "platform/DialogService.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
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

// From a file manager or the command line: a picture or sound alone is a file to
// unhide from, any other file alone the secret; two or more are paired by kind.
void MainWindow::openFiles(const QStringList& paths)
{
    if (paths.isEmpty() || m_steps.isBusy()) {
        return;
    }
    if (paths.size() == 1) {
        if (IsCarrierKind(paths.first())) {
            UnhideFlow(*this).run(paths.first());
        } else {
            SecretSelectionFlow(*this, HideFormatFor(m_sealItem->isChecked()))
                .takeSecretFile(paths.first());
        }
        return;
    }
    takeFilesOn(paths, nullptr);
}

// A file on a step is that step's choice; on the Unhide step it is the file to
// unhide from. Elsewhere one file goes where the user stands: a picture or sound
// becomes the carrier of a chosen secret, anything else the secret. Two files are
// the secret and the carrier, wherever they land.
void MainWindow::takeFilesOn(const QStringList& paths, const QWidget* target)
{
    if (paths.isEmpty() || m_steps.isBusy()) {
        return;
    }
    SecretSelectionFlow selection(*this, HideFormatFor(m_sealItem->isChecked()));
    if (paths.size() > 1) {
        const FilePairing pairing = PairFiles(paths);
        for (const QString& line : pairing.reportLines) {
            report(line);
        }
        if (!pairing.message.isEmpty()) {
            static_cast<void>(m_services.dialogs.showMessage(pairing.message, MessageButtons::Ok,
                                                             MessageIcon::Information,
                                                             flowtexts::MessageTitle));
        }
        selection.takeSecretFile(pairing.secret);
        if (!m_steps.secretPath().isEmpty() && m_steps.carrierPath().isEmpty()) {
            selection.takeCarrierFile(pairing.carrier);
        }
    } else if (target == m_secretStep) {
        selection.takeSecretFile(paths.first());
    } else if (target == m_carrierStep) {
        selection.takeCarrierFile(paths.first());
    } else if (target == m_unhideStep) {
        UnhideFlow(*this).run(paths.first());
    } else if (!m_steps.secretPath().isEmpty() && m_steps.carrierPath().isEmpty() &&
               IsCarrierKind(paths.first())) {
        selection.takeCarrierFile(paths.first());
    } else {
        selection.takeSecretFile(paths.first());
    }
}

StepButton* MainWindow::dropStepAt(QPoint point) const
{
    QWidget* under = childAt(point);
    for (StepButton* step : {m_secretStep, m_carrierStep, m_unhideStep}) {
        if (under == step) {
            return step;
        }
    }
    return nullptr;
}

bool MainWindow::takesDrop(const QStringList& paths, const StepButton* step) const
{
    // Nothing is taken while an operation runs or a header check holds the input.
    if (paths.isEmpty() || m_steps.isBusy() || m_holdingInput) {
        return false;
    }
    if (step == m_carrierStep && paths.size() == 1) {
        return IsCarrierKind(paths.first());
    }
    return true;
}

// The step that would take the drop shows its highlighted picture; a drop it would
// refuse is refused before it is let go.
bool MainWindow::followDrag(const QMimeData* data, QPoint point)
{
    const QStringList paths = LocalFiles(data);
    StepButton* step = paths.size() == 1 ? dropStepAt(point) : nullptr;
    const bool taken = takesDrop(paths, step);
    resetStepPictures();
    if (taken && step != nullptr) {
        const int index = step == m_secretStep ? 0 : step == m_carrierStep ? 1 : 3;
        highlightStepButton(index);
    }
    return taken;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (followDrag(event->mimeData(), event->position().toPoint())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (followDrag(event->mimeData(), event->position().toPoint())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    resetStepPictures();
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    const QPoint point = event->position().toPoint();
    StepButton* step = paths.size() == 1 ? dropStepAt(point) : nullptr;
    resetStepPictures();
    if (!takesDrop(paths, step)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The checks may show message boxes: they come after the drop has ended, so
    // the program the file came from is not left waiting for it.
    QTimer::singleShot(0, this, [this, paths, step] { takeFilesOn(paths, step); });
}

} // namespace zorvane
