#include "Form1.h"

#include "FrmAbout.h"
#include "FrmCfg.h"
#include "FrmMsg.h"
#include "HelpWindow.h"
#include "QtText.h"
#include "StepButton.h"
#include "WindowPlacement.h"
#include "engine/AppInfo.h"
#include "flows/ChangePasswordFlow.h"
#include "flows/CleanFlow.h"
#include "flows/HideFlow.h"
#include "flows/SecretSelectionFlow.h"
#include "flows/StepNavigation.h"
#include "flows/UnhideFlow.h"
#include "platform/DialogService.h"
#include "settings/IniSettings.h"
#include "settings/SettingKeys.h"
#include "settings/StartupSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace zorvane {
namespace {

const QString BusyText = QStringLiteral("BUSY");

// The window's layout is measured in twips; 15 twips make one pixel.
QRect TwipsRect(int left, int top, int width, int height)
{
    const auto pixels = [](int twips) { return qRound(twips / 15.0); };
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

constexpr QSize StepPictureSize{95, 42};
constexpr QSize MarkerPictureSize{7, 13};
constexpr QSize ToolbarPictureSize{20, 20};

struct KeyedPicture
{
    const char* key;
    const char* resource;
};

constexpr KeyedPicture ImageList1Pictures[] = {
    {"secret1", ":/pictures/secret1.svg"},   {"secret2", ":/pictures/secret2.svg"},
    {"carrier1", ":/pictures/carrier1.svg"}, {"carrier2", ":/pictures/carrier2.svg"},
    {"hide1", ":/pictures/hide1.svg"},       {"hide2", ":/pictures/hide2.svg"},
    {"unhide1", ":/pictures/unhide1.svg"},   {"unhide2", ":/pictures/unhide2.svg"},
    {"yes", ":/pictures/yes.svg"},           {"no", ":/pictures/no.svg"},
};

constexpr KeyedPicture ImageList2Pictures[] = {
    {"hide", ":/pictures/toolbar-hide.svg"},
    {"unhide", ":/pictures/toolbar-unhide.svg"},
    {"back", ":/pictures/toolbar-back.svg"},
    {"next", ":/pictures/toolbar-next.svg"},
};

// Toolbar buttons between the two separators: key, picture, tool tip.
struct ToolbarButton
{
    const char* key;
    const char* picture;
    const char* toolTip;
};

constexpr ToolbarButton ToolbarButtons[] = {
    {"Hide", "hide", "Hide"},
    {"Unhide", "unhide", "Unhide"},
    {"Back", "back", "Back"},
    {"Next", "next", "Next"},
};

// Hover feedback of the four step buttons, in the order Image1 to Image4.
struct StepHover
{
    const char* normalPicture;
    const char* highlightedPicture;
    const char* hint; // status text while hovered
};

constexpr StepHover StepHovers[] = {
    {"secret1", "secret2", "select the source file need to be hidden"},
    {"carrier1", "carrier2", "select a carrier file"},
    {"hide1", "hide2", "create the target file"},
    {"unhide1", "unhide2", "unhide and decrypt file from a carrier file"},
};

QLineEdit* HiddenTextBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->hide();
    return box;
}

} // namespace

Form1::Form1(Form1Services services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services))
    , reportFolder_(services_.folders.appFolder)
    , reportFile_((reportFolder_ + QLatin1String(ReportFile::FileName.data())).toStdString())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/zorvane.svg")));
    buildControls();
    buildMenuBar();
    // Nothing moves or scales: the window keeps the size of its contents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    Form_Load();
}

Form1::~Form1()
{
    // The tray icon goes with the window it brings back.
    services_.trayIcon->remove();
}

void Form1::buildControls()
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
    background_->setMouseTracking(true);
    background_->installEventFilter(this);

    toolbar1_ = new QToolBar(client_);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setGeometry(TwipsRect(0, 0, 4665, 420));
    toolbar1_->setMovable(false);
    toolbar1_->setFloatable(false);
    toolbar1_->setIconSize(ToolbarPictureSize);
    toolbar1_->setMouseTracking(true);
    toolbar1_->installEventFilter(this);

    const auto makeStepButton = [this](const char* name, QRect place) {
        auto* button = new StepButton(client_);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(place);
        return button;
    };
    image2_ = makeStepButton("Image2", TwipsRect(570, 640, 1425, 630));
    image3_ = makeStepButton("Image3", TwipsRect(2730, 650, 1425, 630));
    image1_ = makeStepButton("Image1", TwipsRect(570, 1800, 1425, 630));
    image4_ = makeStepButton("Image4", TwipsRect(2740, 1800, 1425, 630));
    connect(image1_, &StepButton::clicked, this, &Form1::Image1_Click);
    connect(image2_, &StepButton::clicked, this, &Form1::Image2_Click);
    connect(image3_, &StepButton::clicked, this, &Form1::Image3_Click);
    connect(image4_, &StepButton::clicked, this, &Form1::Image4_Click);
    connect(image1_, &StepButton::mouseMoved, this, &Form1::Image1_MouseMove);
    connect(image2_, &StepButton::mouseMoved, this, &Form1::Image2_MouseMove);
    connect(image3_, &StepButton::mouseMoved, this, &Form1::Image3_MouseMove);
    connect(image4_, &StepButton::mouseMoved, this, &Form1::Image4_MouseMove);
    // The tips of the two file steps show the chosen path once one is chosen.
    image1_->setToolTip(QLatin1String(StepHovers[0].hint));
    image2_->setToolTip(QLatin1String(StepHovers[1].hint));
    image3_->setToolTip(QStringLiteral("create the target file which will look like the original "
                                       "carrier, but will have hidden information in it"));
    image4_->setToolTip(QLatin1String(StepHovers[3].hint));

    const auto makeMarker = [this](const char* name, QRect place) {
        auto* marker = new QLabel(client_);
        marker->setObjectName(QLatin1String(name));
        marker->setGeometry(place);
        return marker;
    };
    image2f_ = makeMarker("Image2f", TwipsRect(1800, 1060, 105, 195));
    image1f_ = makeMarker("Image1f", TwipsRect(1800, 2210, 105, 195));

    auto* frame1 = new QFrame(client_);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(TwipsRect(0, 2595, 4675, 130));
    frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    stateList_ = new QListWidget(client_);
    stateList_->setObjectName(QStringLiteral("stateList"));
    stateList_->setGeometry(TwipsRect(0, 2760, 4650, 1815));
    stateList_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette listPalette = stateList_->palette();
    listPalette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    stateList_->setPalette(listPalette);
    stateList_->viewport()->setMouseTracking(true);
    stateList_->viewport()->installEventFilter(this);
    connect(stateList_, &QListWidget::itemDoubleClicked, this, &Form1::stateList_DblClick);

    statBar_ = new QStatusBar(client_);
    statBar_->setObjectName(QStringLiteral("StatBar"));
    statBar_->setGeometry(TwipsRect(0, 4575, 4665, 315));
    statBar_->setSizeGripEnabled(false);
    statBar_->setMouseTracking(true);
    statBar_->installEventFilter(this);
    statusPanel1_ = new QLabel(statBar_);
    statusPanel1_->setObjectName(QStringLiteral("StatBarPanel1"));
    statusPanel1_->setMouseTracking(true);
    statusPanel1_->installEventFilter(this);
    statBar_->addWidget(statusPanel1_);

    progressBar1_ = new QProgressBar(client_);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(TwipsRect(3180, 4600, 1470, 285));
    progressBar1_->setTextVisible(false);
    progressBar1_->hide();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);

    strBusy_ = HiddenTextBox(client_, "strBusy");
    strHFileName_ = HiddenTextBox(client_, "strHFileName");
    strCFileName_ = HiddenTextBox(client_, "strCFileName");
    strUFileName_ = HiddenTextBox(client_, "strUFileName");
    connect(strBusy_, &QLineEdit::textChanged, this, &Form1::strBusy_Change);
    connect(strHFileName_, &QLineEdit::textChanged, this, &Form1::strHFileName_Change);
    connect(strCFileName_, &QLineEdit::textChanged, this, &Form1::strCFileName_Change);
}

void Form1::buildMenuBar()
{
    QMenuBar* bar = menuBar();
    const auto addMenu = [bar](const char* caption, const char* name) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    const auto addItem = [this](QMenu* menu, const char* caption, const char* name,
                                void (Form1::*handler)()) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    const auto addLine = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    mnufiles_ = addMenu("&Files", "mnufiles");
    addItem(mnufiles_, "Select &Secret File", "mnuHideFile", &Form1::mnuHideFile_Click);
    addItem(mnufiles_, "Select &Carrier File", "mnuCarrFile", &Form1::mnuCarrFile_Click);
    addItem(mnufiles_, "&Hide", "mnuMask", &Form1::mnuMask_Click);
    addItem(mnufiles_, "&Unhide", "mnuUnmask", &Form1::mnuUnmask_Click);
    addItem(mnufiles_, "E&xit", "mnuExit", &Form1::mnuExit_Click);

    QMenu* tools = addMenu("&Tools", "mnuTools");
    addItem(tools, "Chan&ge Password", "mnuChangePassword", &Form1::mnuChangePassword_Click);
    addItem(tools, "Cl&eanFile", "mnuCleanFile", &Form1::mnuCleanFile_Click);
    addLine(tools, "mnuLine0");
    addItem(tools, "&View Messages Report", "mnuViewMsg", &Form1::mnuViewMsg_Click);
    addItem(tools, "E&rase Messages Report", "mnuEraseMsg", &Form1::mnuEraseMsg_Click);

    QMenu* options = addMenu("&Options", "mnuOption");
    addItem(options, "Co&nfiguration", "mnuConfiguration", &Form1::mnuConfiguration_Click);
    addLine(options, "mnuLine1");
    mnuHideScreen_ =
        addItem(options, "Run on the &Tray", "mnuHideScreen", &Form1::mnuHideScreen_Click);
    mnuHideScreen_->setCheckable(true);
    mnuSaveMsg_ =
        addItem(options, "&Auto save Messages Report", "mnuSaveMsg", &Form1::mnuSaveMsg_Click);
    mnuSaveMsg_->setCheckable(true);

    QMenu* help = addMenu("&Help", "mnuHelpX");
    QAction* helpItem = addItem(help, "He&lp", "mnuHelp", &Form1::mnuHelp_Click);
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    addLine(help, "mnuLine2");
    addItem(help, "&License Agreement", "mnuLicense", &Form1::mnuLicense_Click);
    addLine(help, "mnuLine3");
    addItem(help, "Ho&me Page", "mnuHomePage", &Form1::mnuHomePage_Click);
    addItem(help, "A&bout", "mnuAbout", &Form1::mnuAbout_Click);
}

void Form1::Form_Load()
{
    const StartupState startup = StartupSettings::Run(settingsFile(), reportFolder_.toStdString(),
                                                      services_.folders.homeFolder.toStdString());
    initialFolder_ = QString::fromStdString(startup.initialFolder);
    mnuHideScreen_->setChecked(startup.trayChecked);
    mnuSaveMsg_->setChecked(startup.saveMsgChecked);

    setWindowTitle(ToQString(appinfo::Title));
    statusPanel1_->setFixedWidth(TwipsRect(0, 0, 3100, 0).width());
    statusPanel1_->setText(ToQString(appinfo::HomePageCaption));

    fillImageList1();
    resetStepPictures();
    setSecretMarker(false);
    setCarrierMarker(false);
    fillImageList2();
    createToolbarButtons();

    Display_stateList(QStringLiteral("--  start  ") + ToQString(appinfo::Title));
    Display_stateList(QStringLiteral("--  Messages-  ") +
                      QLocale::system().toString(services_.clock().date(), QLocale::ShortFormat));

    setNextAvailable(false);
    setBackAvailable(false);
    lowerBusyFlag();

    if (mnuHideScreen_->isChecked()) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::fillImageList1()
{
    for (const KeyedPicture& picture : ImageList1Pictures) {
        imageList1_.add(QLatin1String(picture.key), QLatin1String(picture.resource));
    }
}

void Form1::fillImageList2()
{
    for (const KeyedPicture& picture : ImageList2Pictures) {
        imageList2_.add(QLatin1String(picture.key), QLatin1String(picture.resource));
    }
}

void Form1::createToolbarButtons()
{
    toolbar1_->addSeparator();
    for (const ToolbarButton& button : ToolbarButtons) {
        const QString key = QLatin1String(button.key);
        QAction* action = toolbar1_->addAction(
            imageList2_.icon(QLatin1String(button.picture), ToolbarPictureSize), QString());
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QLatin1String(button.toolTip));
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        if (QWidget* widget = toolbar1_->widgetForAction(action)) {
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        }
    }
    toolbar1_->addSeparator();
}

qreal Form1::pictureRatio() const
{
    return devicePixelRatioF();
}

void Form1::setStepPicture(StepButton* button, const QString& key)
{
    if (button->pictureKey() == key) {
        return;
    }
    button->setPicture(key, imageList1_.pixmap(key, StepPictureSize, pictureRatio()));
}

void Form1::setMarker(QLabel* marker, const QString& key)
{
    marker->setProperty("pictureKey", key);
    marker->setPixmap(imageList1_.pixmap(key, MarkerPictureSize, pictureRatio()));
}

QAction* Form1::toolbarButton(const QString& key) const
{
    return toolbar1_->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

// ---- FlowHost ----

DialogService& Form1::dialogs()
{
    return services_.dialogs;
}

void Form1::Display_stateList(const QString& text)
{
    std::optional<std::string> notice;
    if (mnuSaveMsg_->isChecked()) {
        const QString fileLine = timeText() + QLatin1Char(' ') + text;
        const auto appended = reportFile_.appendLine(fileLine.toStdString());
        if (!appended) {
            notice = reportFailureNotice_.noticeFor(reportFile_.path(), appended.error());
        }
    }
    addListLine(timeText() + QLatin1Char(' ') + text);
    // The notice is shown in the list only: the file is the thing that failed.
    if (notice) {
        addListLine(timeText() + QLatin1Char(' ') + QString::fromStdString(*notice));
    }
}

void Form1::addListLine(const QString& line)
{
    stateList_->addItem(line);
    const int last = stateList_->count() - 1;
    stateList_->setCurrentRow(last);
    stateList_->scrollToItem(stateList_->item(last));
}

QString Form1::timeText() const
{
    return services_.clock().time().toString(QStringLiteral("HH:mm:ss"));
}

bool Form1::isBusy() const
{
    return strBusy_->text() == BusyText;
}

void Form1::raiseBusyFlag()
{
    strBusy_->setText(BusyText);
}

void Form1::lowerBusyFlag()
{
    strBusy_->setText(QString());
}

void Form1::startProgress()
{
    progressBar1_->setValue(1);
    timer1_->setInterval(5);
    timer1_->start();
    progressBar1_->show();
}

void Form1::stopProgress()
{
    timer1_->stop();
    progressBar1_->hide();
}

EngineContext Form1::engineContext() const
{
    EngineContext context;
    context.workFolder = services_.folders.appFolder.toStdString();
    context.onBlock = [] { QCoreApplication::processEvents(); };
    return context;
}

QString Form1::strHFileName() const
{
    return strHFileName_->text();
}

void Form1::setStrHFileName(const QString& path)
{
    strHFileName_->setText(path);
}

QString Form1::strCFileName() const
{
    return strCFileName_->text();
}

void Form1::setStrCFileName(const QString& path)
{
    strCFileName_->setText(path);
}

QString Form1::strUFileName() const
{
    return strUFileName_->text();
}

void Form1::setStrUFileName(const QString& path)
{
    strUFileName_->setText(path);
}

QString Form1::savedSecretPath() const
{
    return savedSecretPath_;
}

void Form1::setSavedSecretPath(const QString& path)
{
    savedSecretPath_ = path;
}

QString Form1::savedCarrierPath() const
{
    return savedCarrierPath_;
}

void Form1::setSavedCarrierPath(const QString& path)
{
    savedCarrierPath_ = path;
}

std::string Form1::scrambledPassword() const
{
    return scrambledPassword_;
}

void Form1::setScrambledPassword(std::string key)
{
    scrambledPassword_ = std::move(key);
}

QString Form1::initialFolder() const
{
    return initialFolder_;
}

std::string Form1::settingsFile() const
{
    return (services_.folders.appFolder + ToQString(settingkeys::SettingsFileName)).toStdString();
}

void Form1::resetStepPictures()
{
    setStepPicture(image1_, QStringLiteral("secret1"));
    setStepPicture(image2_, QStringLiteral("carrier1"));
    setStepPicture(image3_, QStringLiteral("hide1"));
    setStepPicture(image4_, QStringLiteral("unhide1"));
}

void Form1::setSecretMarker(bool chosen)
{
    setMarker(image1f_, chosen ? QStringLiteral("yes") : QStringLiteral("no"));
}

void Form1::setCarrierMarker(bool chosen)
{
    setMarker(image2f_, chosen ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool Form1::isBackAvailable() const
{
    return toolbarButton(QStringLiteral("Back"))->isEnabled();
}

void Form1::setBackAvailable(bool available)
{
    toolbarButton(QStringLiteral("Back"))->setEnabled(available);
}

bool Form1::isNextAvailable() const
{
    return toolbarButton(QStringLiteral("Next"))->isEnabled();
}

void Form1::setNextAvailable(bool available)
{
    toolbarButton(QStringLiteral("Next"))->setEnabled(available);
}

// ---- Window events ----

void Form1::closeEvent(QCloseEvent* event)
{
    if (Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    services_.endProgram();
}

bool Form1::Form_QueryUnload() const
{
    // A running operation owns the window; the request is refused without a word.
    return isBusy();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        Form_LostFocus();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == background_) {
            Form_MouseMove();
        } else if (watched == stateList_->viewport()) {
            stateList_MouseMove();
        } else if (watched == statBar_ || watched == statusPanel1_) {
            StatBar_MouseMove();
        } else if (watched == toolbar1_ || watched->parent() == toolbar1_) {
            Toolbar1_MouseMove();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == statBar_ || watched == statusPanel1_)) {
        StatBar_dblClick();
        // Taken here: from the panel it would go on to the bar and open the page twice.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up and shutdown ----

void Form1::Form_Resize()
{
    if (mnuHideScreen_->isChecked() && isMinimized()) {
        GoToTray();
    }
}

void Form1::mnuExit_Click()
{
    if (isBusy()) {
        return;
    }
    services_.endProgram();
}

// ---- Busy flag and progress display ----

void Form1::strBusy_Change()
{
    if (isBusy()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

// The bar shows activity, not the share of work done: one step every half second,
// starting over after 100.
void Form1::Timer1_Timer()
{
    timer1_->setInterval(500);
    progressBar1_->setMinimum(1);
    progressBar1_->setMaximum(100);
    if (progressBar1_->value() < 100) {
        progressBar1_->setValue(progressBar1_->value() + 1);
    } else {
        timer1_->setInterval(5);
        progressBar1_->setValue(1);
    }
}

// ---- Messages Report ----

void Form1::mnuSaveMsg_Click()
{
    // The menu item has already toggled its check mark.
    const auto value =
        mnuSaveMsg_->isChecked() ? settingkeys::CheckedValue : settingkeys::UncheckedValue;
    static_cast<void>(IniSettings::WriteSetting(settingsFile(), settingkeys::OptionSection,
                                                settingkeys::SaveMsgKey, value));
}

void Form1::mnuEraseMsg_Click()
{
    if (isBusy()) {
        return;
    }
    std::string folder = IniSettings::ReadSetting(settingsFile(), settingkeys::AppPathSection,
                                                  settingkeys::AppPathKey);
    if (folder.empty()) {
        // Never a bare "msg.rep": that would be a file in the current folder.
        folder = reportFolder_.toStdString();
    }
    const std::string path = folder + std::string(ReportFile::FileName);
    const auto erased = ReportFile::erase(path);
    if (!erased) {
        Display_stateList(QStringLiteral("--cannot erase the Messages Report ") +
                          QString::fromStdString(path) + QStringLiteral(": ") +
                          QString::fromStdString(erased.error()));
        return;
    }
    Display_stateList(QStringLiteral("--Messages Report has been erased"));
}

void Form1::stateList_DblClick()
{
    if (isBusy()) {
        return;
    }
    const QListWidgetItem* item = stateList_->currentItem();
    if (item == nullptr) {
        return;
    }
    static_cast<void>(services_.dialogs.showMessage(
        item->text(), MessageButtons::Ok, MessageIcon::None, QStringLiteral("Zorvane Message")));
}

// ---- Step buttons, toolbar and step navigation ----

void Form1::Image1_Click()
{
    SecretSelectionFlow(*this).chooseSecretFile();
}

void Form1::Image2_Click()
{
    SecretSelectionFlow(*this).chooseCarrierFile();
}

void Form1::Image3_Click()
{
    HideFlow(*this).run();
}

void Form1::Image4_Click()
{
    UnhideFlow(*this).run();
}

void Form1::Toolbar1_ButtonClick(const QString& key)
{
    if (isBusy()) {
        return;
    }
    if (key == QLatin1String("Hide")) {
        Image3_Click();
    } else if (key == QLatin1String("Unhide")) {
        Image4_Click();
    } else if (key == QLatin1String("Back")) {
        StepNavigation(*this).back();
    } else if (key == QLatin1String("Next")) {
        StepNavigation(*this).next();
    }
}

void Form1::strHFileName_Change()
{
    StepNavigation(*this).secretPathChanged();
}

void Form1::strCFileName_Change()
{
    StepNavigation(*this).carrierPathChanged();
}

void Form1::mnuHideFile_Click()
{
    Image1_Click();
}

void Form1::mnuCarrFile_Click()
{
    Image2_Click();
}

void Form1::mnuMask_Click()
{
    Image3_Click();
}

void Form1::mnuUnmask_Click()
{
    Image4_Click();
}

void Form1::mnuChangePassword_Click()
{
    ChangePasswordFlow(*this).run();
}

void Form1::mnuCleanFile_Click()
{
    CleanFlow(*this).run();
}

// ---- Hover feedback ----

// There is no event for the pointer leaving a step button: the highlight stays
// until the pointer moves over another control that has a handler here.
void Form1::highlightStepButton(int step)
{
    StepButton* const buttons[] = {image1_, image2_, image3_, image4_};
    setStepPicture(buttons[step], QLatin1String(StepHovers[step].highlightedPicture));
    for (int other = 0; other < 4; ++other) {
        if (other != step) {
            setStepPicture(buttons[other], QLatin1String(StepHovers[other].normalPicture));
        }
    }
}

void Form1::showRestingState()
{
    statusPanel1_->setText(ToQString(appinfo::HomePageCaption));
    resetStepPictures();
}

void Form1::Image1_MouseMove()
{
    highlightStepButton(0);
    image1_->setToolTip(strHFileName().isEmpty() ? QLatin1String(StepHovers[0].hint)
                                                 : strHFileName());
    statusPanel1_->setText(QLatin1String(StepHovers[0].hint));
}

void Form1::Image2_MouseMove()
{
    highlightStepButton(1);
    image2_->setToolTip(strCFileName().isEmpty() ? QLatin1String(StepHovers[1].hint)
                                                 : strCFileName());
    statusPanel1_->setText(QLatin1String(StepHovers[1].hint));
}

void Form1::Image3_MouseMove()
{
    highlightStepButton(2);
    statusPanel1_->setText(QLatin1String(StepHovers[2].hint));
}

void Form1::Image4_MouseMove()
{
    highlightStepButton(3);
    statusPanel1_->setText(QLatin1String(StepHovers[3].hint));
}

void Form1::Form_MouseMove()
{
    showRestingState();
}

void Form1::stateList_MouseMove()
{
    showRestingState();
}

// The toolbar and the status bar leave the status text alone, so a step button's
// hint stays readable while the pointer passes over them.
void Form1::Toolbar1_MouseMove()
{
    resetStepPictures();
}

void Form1::StatBar_MouseMove()
{
    resetStepPictures();
}

void Form1::Form_LostFocus()
{
    showRestingState();
}

// ---- Options, report viewer, tray, help and about ----

void Form1::mnuViewMsg_Click()
{
    if (isBusy()) {
        return;
    }
    // The viewer reads from the report folder; the file dialogs' folder is kept.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(reportFolder_);
    if (!frmMsg_) {
        frmMsg_ = new FrmMsg(settingsFile(), reportFolder_.toStdString(), this);
        CentreOver(*frmMsg_, *this);
    }
    frmMsg_->show();
    frmMsg_->raise();
    frmMsg_->activateWindow();
    QDir::setCurrent(previousFolder);
}

void Form1::mnuConfiguration_Click()
{
    if (!frmCfg_) {
        frmCfg_ = new FrmCfg(settingsFile(), services_.folders.homeFolder.toStdString(),
                             services_.dialogs, this);
    }
    frmCfg_->show();
    frmCfg_->raise();
    frmCfg_->activateWindow();
}

void Form1::mnuHideScreen_Click()
{
    // The menu item has already toggled its check mark.
    const bool checked = mnuHideScreen_->isChecked();
    static_cast<void>(IniSettings::WriteSetting(
        settingsFile(), settingkeys::OptionSection, settingkeys::TrayKey,
        checked ? settingkeys::CheckedValue : settingkeys::UncheckedValue));
    // Clearing the option leaves the window where it is, also in the tray.
    if (checked) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::GoToTray()
{
    TrayIcon& tray = *services_.trayIcon;
    if (tray.isShown()) {
        return;
    }
    tray.onLeftPress([this] { restoreFromTray(); });
    tray.onRightPress([this] { showTrayMenu(); });
    if (!tray.add(windowIcon(), ToQString(appinfo::Name))) {
        // No notification area: the window stays minimized on the taskbar.
        return;
    }
    const QList<QAction*> menus = menuBar()->actions();
    trayMenu_ = menus.isEmpty() ? nullptr : menus.first()->menu();
    // With this window hidden, closing another window of the program (a help
    // window, a dialog) must not end it; it ends through Exit only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Hidden once the minimize that brought us here is through: hiding from within
    // it brings the window back wrongly on some desktops, and at start-up the
    // window is shown after it loads.
    QTimer::singleShot(0, this, [this] {
        if (services_.trayIcon->isShown()) {
            hide();
        }
    });
}

void Form1::restoreFromTray()
{
    services_.trayIcon->remove();
    showNormal();
    raise();
    activateWindow();
}

// The "&Files" menu at the pointer; its items run their usual handlers while the
// window stays hidden.
void Form1::showTrayMenu()
{
    if (trayMenu_ == nullptr) {
        return;
    }
    trayMenu_->popup(QCursor::pos());
}

void Form1::mnuHelp_Click()
{
    showDocument(helpWindow_, HelpDocuments::HelpFileName);
}

void Form1::mnuLicense_Click()
{
    showDocument(licenseWindow_, HelpDocuments::LicenseFileName);
}

void Form1::showDocument(QPointer<HelpWindow>& window, std::string_view fileName)
{
    if (!window) {
        const QString path = services_.helpDocuments.find(fileName);
        if (path.isEmpty()) {
            // A missing document shows nothing, as a missing help file always has.
            return;
        }
        window = new HelpWindow(path, *services_.urlOpener, this);
        CentreOver(*window, *this);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void Form1::mnuHomePage_Click()
{
    services_.urlOpener->open(ToQString(appinfo::HomePageAddress));
}

// Only while the panel shows the home page address; a step button's hint is no link.
void Form1::StatBar_dblClick()
{
    if (statusPanel1_->text() != ToQString(appinfo::HomePageCaption)) {
        return;
    }
    mnuHomePage_Click();
}

void Form1::mnuAbout_Click()
{
    if (!frmAbout_) {
        frmAbout_ = new FrmAbout(*services_.urlOpener, this);
        CentreOver(*frmAbout_, *this);
    }
    frmAbout_->show();
    frmAbout_->raise();
    frmAbout_->activateWindow();
}

} // namespace zorvane
