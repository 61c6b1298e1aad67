// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "ProgressDisplay.h"
#include "QtText.h"
#include "ReportPanel.h"
#include "Twips.h"
#include "identity/AppInfo.h"
#include "platform/ScreenReaderNotices.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

namespace zorvane {
namespace {

constexpr QSize ToolbarPictureSize{20, 20};

// Font sizes tried for the status panel, from the application font's size down.
constexpr qreal StatusFontStep = 0.5;
constexpr qreal SmallestStatusFont = 1.0;

constexpr KeyedPicture ToolbarPictureFiles[] = {
    {"hide", ":/pictures/toolbar-hide.svg"},
    {"unhide", ":/pictures/toolbar-unhide.svg"},
    {"back", ":/pictures/toolbar-back.svg"},
    {"next", ":/pictures/toolbar-next.svg"},
};

// Toolbar buttons between the two separators: key, picture, tool tip.
} // namespace

void MainWindow::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(ClientSize);
    setCentralWidget(m_client);

    m_background = new QLabel(m_client);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setGeometry(QRect(QPoint(0, 0), ClientSize));
    m_background->setPixmap(ImageList::rendered(QStringLiteral(":/pictures/background.svg"),
                                                ClientSize, pictureRatio()));
    m_background->setAccessibleName(QStringLiteral("Background picture"));
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);

    m_toolbar = new QToolBar(m_client);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setGeometry(TwipsToPixels(0, 0, 4665, 420));
    m_toolbar->setAccessibleName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(ToolbarPictureSize);
    m_toolbar->setMouseTracking(true);
    m_toolbar->installEventFilter(this);

    buildStepPanel();

    auto* divider = new QFrame(m_client);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setGeometry(TwipsToPixels(0, 2595, 4675, 130));
    divider->setFrameStyle(QFrame::Box | QFrame::Sunken);
    divider->setAccessibleName(QStringLiteral("Divider"));

    // The report file lives in the application folder.
    m_report = std::make_unique<ReportPanel>(
        m_client, (m_reportFolder + ToQString(ReportFile::FileName)).toStdString(),
        m_services.clock);
    m_reportList = m_report->list();
    m_reportList->installEventFilter(this);
    m_reportList->viewport()->setMouseTracking(true);
    m_reportList->viewport()->installEventFilter(this);
    connect(m_reportList, &QListWidget::itemDoubleClicked, this, &MainWindow::showReportLine);

    m_statusBar = new QStatusBar(m_client);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setGeometry(TwipsToPixels(0, 4575, 4665, 315));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setAccessibleName(QStringLiteral("Status bar"));
    m_statusBar->setMouseTracking(true);
    m_statusBar->installEventFilter(this);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    m_statusPanel->setMouseTracking(true);
    // The panel lies on the background picture's pale foot: its text is dark in every
    // colour scheme (contrast above 10:1 there).
    QPalette panelPalette = m_statusPanel->palette();
    panelPalette.setColor(QPalette::WindowText, QColor(0x1E, 0x2A, 0x3A));
    m_statusPanel->setPalette(panelPalette);
    m_statusPanel->installEventFilter(this);
    m_statusBar->addWidget(m_statusPanel);

    m_announcementLine = new AnnouncementLine(m_client);
    // Over the right part of the status bar.
    m_progress = new ProgressDisplay(m_client);

    // Tab walks the steps, then the report.
    setTabOrder(m_stepPanel->lastInTabOrder(), m_reportList);
    m_stepPanel->focus(StepPanel::Step::Secret);
}

// The panel tells what the user did with the steps; the window runs the flows.
void MainWindow::buildStepPanel()
{
    m_stepPanel =
        new StepPanel(m_client, *this, [this] { return !m_steps.isBusy() && !m_holdingInput; });
    connect(m_stepPanel, &StepPanel::clicked, this, &MainWindow::runStep);
    connect(m_stepPanel, &StepPanel::hovered, this, &MainWindow::onHoverStep);
    connect(m_stepPanel, &StepPanel::fileDroppedOnStep, this, &MainWindow::takeFileOnStep);
    connect(m_stepPanel, &StepPanel::filesDropped, this, &MainWindow::takeFiles);
}

void MainWindow::buildMenuBar()
{
    QMenuBar* bar = menuBar();
    const auto addMenu = [bar](const char* caption, const char* name) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    const auto addItem = [this](QMenu* menu, const char* caption, const char* name,
                                void (MainWindow::*handler)()) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    const auto addLine = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    m_filesMenu = addMenu("&Files", "filesMenu");
    addItem(m_filesMenu, "Select &Secret File", "chooseSecretItem", &MainWindow::chooseSecret);
    addItem(m_filesMenu, "Select &Carrier File", "chooseCarrierItem", &MainWindow::chooseCarrier);
    addItem(m_filesMenu, "&Hide", "hideItem", &MainWindow::hideSecret);
    addItem(m_filesMenu, "&Unhide", "unhideItem", &MainWindow::unhideFile);
    addItem(m_filesMenu, "E&xit", "exitItem", &MainWindow::exitProgram);

    QMenu* tools = addMenu("&Tools", "toolsMenu");
    addItem(tools, "Chan&ge Password", "changePasswordItem", &MainWindow::changePassword);
    addItem(tools, "Cl&eanFile", "cleanFileItem", &MainWindow::cleanFile);
    addLine(tools, "toolsSeparator");
    addItem(tools, "&View Messages Report", "viewReportItem", &MainWindow::viewReport);
    addItem(tools, "E&rase Messages Report", "eraseReportItem", &MainWindow::eraseReport);

    QMenu* options = addMenu("&Options", "optionsMenu");
    addItem(options, "Co&nfiguration", "configurationItem", &MainWindow::openConfiguration);
    addLine(options, "optionsSeparator");
    m_runOnTrayItem =
        addItem(options, "Run on the &Tray", "runOnTrayItem", &MainWindow::toggleRunOnTray);
    m_runOnTrayItem->setCheckable(true);
    m_autoSaveReportItem = addItem(options, "&Auto save Messages Report", "autoSaveReportItem",
                                   &MainWindow::toggleAutoSaveReport);
    m_autoSaveReportItem->setCheckable(true);
    m_sealItem =
        addItem(options, "&Seal with strong encryption", "sealItem", &MainWindow::toggleSealing);
    m_sealItem->setCheckable(true);

    QMenu* help = addMenu("&Help", "helpMenu");
    QAction* helpItem = addItem(help, "He&lp", "helpItem", &MainWindow::showHelp);
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    addLine(help, "licenseSeparator");
    addItem(help, "&License Agreement", "licenseItem", &MainWindow::showLicense);
    addLine(help, "homePageSeparator");
    addItem(help, "Ho&me Page", "homePageItem", &MainWindow::openHomePage);
    addItem(help, "A&bout", "aboutItem", &MainWindow::showAbout);
}

void MainWindow::createWindowShortcuts()
{
    const auto addShortcut = [this](QKeySequence keys, const char* name,
                                    void (MainWindow::*handler)()) {
        auto* shortcut = new QAction(this);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setShortcut(keys);
        shortcut->setShortcutContext(Qt::WindowShortcut);
        connect(shortcut, &QAction::triggered, this, handler);
        addAction(shortcut);
        return shortcut;
    };
    m_backShortcut =
        addShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), "backShortcut", &MainWindow::goBack);
    m_nextShortcut =
        addShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), "nextShortcut", &MainWindow::goNext);
    // Only while an operation runs, so that Escape still reaches everything else.
    m_stopShortcut =
        addShortcut(QKeySequence(Qt::Key_Escape), "stopShortcut", &MainWindow::stopOperation);
    m_stopShortcut->setEnabled(false);
}

void MainWindow::fillToolbarPictures()
{
    m_toolbarPictures.add(ToolbarPictureFiles);
}

void MainWindow::createToolbarButtons()
{
    struct ToolbarButton
    {
        const char* key; // the action's object name, and its tool tip
        const char* picture;
        void (MainWindow::*run)();
        QAction** action; // where the window keeps the action, if it does
    };
    const ToolbarButton buttons[] = {
        {"Hide", "hide", &MainWindow::hideSecret, nullptr},
        {"Unhide", "unhide", &MainWindow::unhideFile, nullptr},
        {"Back", "back", &MainWindow::stepBack, &m_backButton},
        {"Next", "next", &MainWindow::stepNext, &m_nextButton},
    };
    m_toolbar->addSeparator();
    for (const ToolbarButton& button : buttons) {
        const QString key = QLatin1String(button.key);
        QAction* action = m_toolbar->addAction(
            m_toolbarPictures.icon(QLatin1String(button.picture), ToolbarPictureSize), QString());
        action->setObjectName(key);
        // The button's key; what it runs is connected below, not looked up by it.
        action->setData(key);
        action->setToolTip(key);
        connect(action, &QAction::triggered, this,
                [this, run = button.run] { runToolbarButton(run); });
        if (button.action != nullptr) {
            *button.action = action;
        }
        if (QWidget* widget = m_toolbar->widgetForAction(action)) {
            // The buttons show no caption; screen readers get the tool tip as name.
            widget->setAccessibleName(key);
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        }
    }
    m_toolbar->addSeparator();
}

void MainWindow::fitStatusPanelFont()
{
    const QStringList texts =
        QStringList{ToQString(appinfo::HomePageCaption), KeyCheckStatus, StoppingStatus} +
        StepPanel::hints();
    const int room = m_statusPanel->contentsRect().width();
    const auto fits = [&texts, room](const QFont& font) {
        const QFontMetrics metrics(font);
        return std::ranges::all_of(texts, [&metrics, room](const QString& text) {
            return metrics.horizontalAdvance(text) <= room;
        });
    };

    // The size as set, not as matched to whole pixels; a font set in pixels has only
    // its matched size.
    const QFont applicationFont = QApplication::font();
    qreal size = applicationFont.pointSizeF() > 0 ? applicationFont.pointSizeF()
                                                  : QFontInfo(applicationFont).pointSizeF();
    QFont font = m_statusPanel->font();
    font.setPointSizeF(size);
    while (!fits(font) && size - StatusFontStep >= SmallestStatusFont) {
        size -= StatusFontStep;
        font.setPointSizeF(size);
    }
    m_statusPanel->setFont(font);
}

} // namespace zorvane
