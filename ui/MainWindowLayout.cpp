// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "ProgressDisplay.h"
#include "QtText.h"
#include "ReportPanel.h"
#include "StepButton.h"
#include "StepHover.h"
#include "Twips.h"
#include "engine/AppInfo.h"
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

struct KeyedPicture
{
    const char* key;
    const char* resource;
};

constexpr KeyedPicture StepPictureFiles[] = {
    {"secret1", ":/pictures/secret1.svg"},   {"secret2", ":/pictures/secret2.svg"},
    {"carrier1", ":/pictures/carrier1.svg"}, {"carrier2", ":/pictures/carrier2.svg"},
    {"hide1", ":/pictures/hide1.svg"},       {"hide2", ":/pictures/hide2.svg"},
    {"unhide1", ":/pictures/unhide1.svg"},   {"unhide2", ":/pictures/unhide2.svg"},
    {"yes", ":/pictures/yes.svg"},           {"no", ":/pictures/no.svg"},
};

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
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(ClientSize);
    setCentralWidget(client_);

    background_ = new QLabel(client_);
    background_->setObjectName(QStringLiteral("background"));
    background_->setGeometry(QRect(QPoint(0, 0), ClientSize));
    background_->setPixmap(ImageList::rendered(QStringLiteral(":/pictures/background.svg"),
                                               ClientSize, pictureRatio()));
    background_->setAccessibleName(QStringLiteral("Background picture"));
    background_->setMouseTracking(true);
    background_->installEventFilter(this);

    toolbar_ = new QToolBar(client_);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setGeometry(TwipsToPixels(0, 0, 4665, 420));
    toolbar_->setAccessibleName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(ToolbarPictureSize);
    toolbar_->setMouseTracking(true);
    toolbar_->installEventFilter(this);

    // The four step buttons, made in the Tab order, which screen readers list them in.
    struct StepDescription
    {
        const char* name;
        QRect place;
        StepButton* MainWindow::*button;
        void (MainWindow::*click)();
        void (MainWindow::*hover)();
    };
    const StepDescription stepDescriptions[] = {
        {"secretStep", TwipsToPixels(570, 1800, 1425, 630), &MainWindow::secretStep_,
         &MainWindow::chooseSecret, &MainWindow::onHoverSecretStep},
        {"carrierStep", TwipsToPixels(570, 640, 1425, 630), &MainWindow::carrierStep_,
         &MainWindow::chooseCarrier, &MainWindow::onHoverCarrierStep},
        {"hideStep", TwipsToPixels(2730, 650, 1425, 630), &MainWindow::hideStep_,
         &MainWindow::hideSecret, &MainWindow::onHoverHideStep},
        {"unhideStep", TwipsToPixels(2740, 1800, 1425, 630), &MainWindow::unhideStep_,
         &MainWindow::unhideFile, &MainWindow::onHoverUnhideStep},
    };
    for (const StepDescription& step : stepDescriptions) {
        auto* button = new StepButton(client_);
        button->setObjectName(QLatin1String(step.name));
        button->setGeometry(step.place);
        connect(button, &StepButton::clicked, this, step.click);
        connect(button, &StepButton::mouseMoved, this, step.hover);
        this->*step.button = button;
    }
    // The tips of the two file steps show the chosen path once one is chosen.
    secretStep_->setToolTip(QLatin1String(StepHovers[0].hint));
    carrierStep_->setToolTip(QLatin1String(StepHovers[1].hint));
    unhideStep_->setToolTip(QLatin1String(StepHovers[3].hint));

    const auto makeMarker = [this](const char* name, QRect place) {
        auto* marker = new QLabel(client_);
        marker->setObjectName(QLatin1String(name));
        marker->setGeometry(place);
        return marker;
    };
    carrierMarker_ = makeMarker("carrierMarker", TwipsToPixels(1800, 1060, 105, 195));
    secretMarker_ = makeMarker("secretMarker", TwipsToPixels(1800, 2210, 105, 195));

    auto* divider = new QFrame(client_);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setGeometry(TwipsToPixels(0, 2595, 4675, 130));
    divider->setFrameStyle(QFrame::Box | QFrame::Sunken);
    divider->setAccessibleName(QStringLiteral("Divider"));

    // The report file lives in the application folder.
    report_ = std::make_unique<ReportPanel>(
        client_, (reportFolder_ + ToQString(ReportFile::FileName)).toStdString(), services_.clock);
    reportList_ = report_->list();
    reportList_->installEventFilter(this);
    reportList_->viewport()->setMouseTracking(true);
    reportList_->viewport()->installEventFilter(this);
    connect(reportList_, &QListWidget::itemDoubleClicked, this, &MainWindow::showReportLine);

    statusBar_ = new QStatusBar(client_);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setGeometry(TwipsToPixels(0, 4575, 4665, 315));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setAccessibleName(QStringLiteral("Status bar"));
    statusBar_->setMouseTracking(true);
    statusBar_->installEventFilter(this);
    statusPanel_ = new QLabel(statusBar_);
    statusPanel_->setObjectName(QStringLiteral("statusPanel"));
    statusPanel_->setMouseTracking(true);
    // The panel lies on the background picture's pale foot: its text is dark in every
    // colour scheme (contrast above 10:1 there).
    QPalette panelPalette = statusPanel_->palette();
    panelPalette.setColor(QPalette::WindowText, QColor(0x1E, 0x2A, 0x3A));
    statusPanel_->setPalette(panelPalette);
    statusPanel_->installEventFilter(this);
    statusBar_->addWidget(statusPanel_);

    announcementLine_ = new AnnouncementLine(client_);
    // Over the right part of the status bar.
    progress_ = new ProgressDisplay(client_);

    // Tab walks the steps in the order a hide takes them, then the report.
    setTabOrder(secretStep_, carrierStep_);
    setTabOrder(carrierStep_, hideStep_);
    setTabOrder(hideStep_, unhideStep_);
    setTabOrder(unhideStep_, reportList_);
    secretStep_->setFocus();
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

    filesMenu_ = addMenu("&Files", "filesMenu");
    addItem(filesMenu_, "Select &Secret File", "chooseSecretItem", &MainWindow::chooseSecret);
    addItem(filesMenu_, "Select &Carrier File", "chooseCarrierItem", &MainWindow::chooseCarrier);
    addItem(filesMenu_, "&Hide", "hideItem", &MainWindow::hideSecret);
    addItem(filesMenu_, "&Unhide", "unhideItem", &MainWindow::unhideFile);
    addItem(filesMenu_, "E&xit", "exitItem", &MainWindow::exitProgram);

    QMenu* tools = addMenu("&Tools", "toolsMenu");
    addItem(tools, "Chan&ge Password", "changePasswordItem", &MainWindow::changePassword);
    addItem(tools, "Cl&eanFile", "cleanFileItem", &MainWindow::cleanFile);
    addLine(tools, "toolsSeparator");
    addItem(tools, "&View Messages Report", "viewReportItem", &MainWindow::viewReport);
    addItem(tools, "E&rase Messages Report", "eraseReportItem", &MainWindow::eraseReport);

    QMenu* options = addMenu("&Options", "optionsMenu");
    addItem(options, "Co&nfiguration", "configurationItem", &MainWindow::openConfiguration);
    addLine(options, "optionsSeparator");
    runOnTrayItem_ =
        addItem(options, "Run on the &Tray", "runOnTrayItem", &MainWindow::toggleRunOnTray);
    runOnTrayItem_->setCheckable(true);
    autoSaveReportItem_ = addItem(options, "&Auto save Messages Report", "autoSaveReportItem",
                                  &MainWindow::toggleAutoSaveReport);
    autoSaveReportItem_->setCheckable(true);
    sealItem_ =
        addItem(options, "&Seal with strong encryption", "sealItem", &MainWindow::toggleSealing);
    sealItem_->setCheckable(true);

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
    backShortcut_ =
        addShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), "backShortcut", &MainWindow::goBack);
    nextShortcut_ =
        addShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), "nextShortcut", &MainWindow::goNext);
    // Only while an operation runs, so that Escape still reaches everything else.
    stopShortcut_ =
        addShortcut(QKeySequence(Qt::Key_Escape), "stopShortcut", &MainWindow::stopOperation);
    stopShortcut_->setEnabled(false);
}

void MainWindow::fillStepPictures()
{
    for (const KeyedPicture& picture : StepPictureFiles) {
        stepPictures_.add(QLatin1String(picture.key), QLatin1String(picture.resource));
    }
}

void MainWindow::fillToolbarPictures()
{
    for (const KeyedPicture& picture : ToolbarPictureFiles) {
        toolbarPictures_.add(QLatin1String(picture.key), QLatin1String(picture.resource));
    }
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
        {"Back", "back", &MainWindow::stepBack, &backButton_},
        {"Next", "next", &MainWindow::stepNext, &nextButton_},
    };
    toolbar_->addSeparator();
    for (const ToolbarButton& button : buttons) {
        const QString key = QLatin1String(button.key);
        QAction* action = toolbar_->addAction(
            toolbarPictures_.icon(QLatin1String(button.picture), ToolbarPictureSize), QString());
        action->setObjectName(key);
        // The button's key; what it runs is connected below, not looked up by it.
        action->setData(key);
        action->setToolTip(key);
        connect(action, &QAction::triggered, this,
                [this, run = button.run] { runToolbarButton(run); });
        if (button.action != nullptr) {
            *button.action = action;
        }
        if (QWidget* widget = toolbar_->widgetForAction(action)) {
            // The buttons show no caption; screen readers get the tool tip as name.
            widget->setAccessibleName(key);
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        }
    }
    toolbar_->addSeparator();
}

void MainWindow::fitStatusPanelFont()
{
    QStringList texts{ToQString(appinfo::HomePageCaption)};
    for (const StepHover& hover : StepHovers) {
        texts << QLatin1String(hover.hint);
    }
    const int room = statusPanel_->contentsRect().width();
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
    QFont font = statusPanel_->font();
    font.setPointSizeF(size);
    while (!fits(font) && size - StatusFontStep >= SmallestStatusFont) {
        size -= StatusFontStep;
        font.setPointSizeF(size);
    }
    statusPanel_->setFont(font);
}

} // namespace zorvane
