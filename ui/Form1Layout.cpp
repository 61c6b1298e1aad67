/*
 * Builds the main window in code. A fixed-size client widget holds a background picture, the
 * toolbar, four step buttons with marker labels, a message list, a status bar with one panel, a
 * hidden progress bar with its timer, and four hidden line edits that hold state. Places are given
 * in twips through TwipsToPixels. Mouse tracking plus this form's event filter lets pointer moves
 * reach the form. createToolbarButtons needs imageList2_ filled and toolbar1_ built first.
 */
#include "Form1.h"
#include "QtText.h"
#include "StepButton.h"
#include "StepHover.h"
#include "Twips.h"
#include "engine/AppInfo.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace zorvane {
namespace {

// Used both as the toolbar's icon size and as the size asked of imageList2_, so icons come at the
// size they are drawn.
constexpr QSize ToolbarPictureSize{20, 20};

// Font sizes tried for the status panel, from the application font's size down.
constexpr qreal StatusFontStep = 0.5;
// The loop in fitStatusPanelFont stops here even if the texts still don't fit; from 9 points the
// sizes tried are 9, 8.5, 8 and so on down to 1.
constexpr qreal SmallestStatusFont = 1.0;

struct KeyedPicture
{
    const char* key;
    const char* resource;
};

// These are the keys that setStepPicture and setMarker pass. The ones ending in 1 are the pictures
// resetStepPictures restores, and yes and no are the marker pictures.
constexpr KeyedPicture ImageList1Pictures[] = {
    {"secret1", ":/pictures/secret1.svg"},   {"secret2", ":/pictures/secret2.svg"},
    {"carrier1", ":/pictures/carrier1.svg"}, {"carrier2", ":/pictures/carrier2.svg"},
    {"hide1", ":/pictures/hide1.svg"},       {"hide2", ":/pictures/hide2.svg"},
    {"unhide1", ":/pictures/unhide1.svg"},   {"unhide2", ":/pictures/unhide2.svg"},
    {"yes", ":/pictures/yes.svg"},           {"no", ":/pictures/no.svg"},
};

// Keyed by the lower-case picture field of ToolbarButtons, not by the action keys.
constexpr KeyedPicture ImageList2Pictures[] = {
    {"hide", ":/pictures/toolbar-hide.svg"},
    {"unhide", ":/pictures/toolbar-unhide.svg"},
    {"back", ":/pictures/toolbar-back.svg"},
    {"next", ":/pictures/toolbar-next.svg"},
};

// Toolbar buttons between the two separators: key, picture, tool tip.
struct ToolbarButton
{
    // Becomes the action's object name and data; it is the string Toolbar1_ButtonClick compares
    // and toolbarButton looks up.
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

// These boxes are used only for their text and textChanged signal and are never shown.
QLineEdit* HiddenTextBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->hide();
    return box;
}

} // namespace

// Creates every control at a fixed place. Step buttons and markers get no picture here, so they
// show nothing until resetStepPictures and the marker setters run.
void Form1::buildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    // The size is fixed because every child is placed at an absolute position inside it.
    client_->setFixedSize(ClientSize);
    setCentralWidget(client_);

    background_ = new QLabel(client_);
    background_->setObjectName(QStringLiteral("background"));
    background_->setGeometry(QRect(QPoint(0, 0), ClientSize));
    background_->setPixmap(ImageList::rendered(QStringLiteral(":/pictures/background.svg"),
                                               ClientSize, pictureRatio()));
    // Tracking makes moves arrive with no button pressed, and the filter hands the background's
    // events to this form.
    background_->setMouseTracking(true);
    background_->installEventFilter(this);

    toolbar1_ = new QToolBar(client_);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    // This rectangle is 4665 by 420 twips; the same units are used for every place below.
    toolbar1_->setGeometry(TwipsToPixels(0, 0, 4665, 420));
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
    // By y, the carrier step (640) sits above the secret step (1800) on the left, and hide (650)
    // sits above unhide (1800) on the right.
    image2_ = makeStepButton("Image2", TwipsToPixels(570, 640, 1425, 630));
    image3_ = makeStepButton("Image3", TwipsToPixels(2730, 650, 1425, 630));
    image1_ = makeStepButton("Image1", TwipsToPixels(570, 1800, 1425, 630));
    image4_ = makeStepButton("Image4", TwipsToPixels(2740, 1800, 1425, 630));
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
    // Unlike the other tips this one is a literal, and Image3_MouseMove never replaces it.
    image3_->setToolTip(QStringLiteral("create the target file which will look like the original "
                                       "carrier, but will have hidden information in it"));
    image4_->setToolTip(QLatin1String(StepHovers[3].hint));

    const auto makeMarker = [this](const char* name, QRect place) {
        auto* marker = new QLabel(client_);
        marker->setObjectName(QLatin1String(name));
        marker->setGeometry(place);
        return marker;
    };
    // Each marker sits beside its step button: 1060 lies within the carrier button's 640 to 1270,
    // and 2210 within the secret button's 1800 to 2430.
    image2f_ = makeMarker("Image2f", TwipsToPixels(1800, 1060, 105, 195));
    image1f_ = makeMarker("Image1f", TwipsToPixels(1800, 2210, 105, 195));

    auto* frame1 = new QFrame(client_);
    frame1->setObjectName(QStringLiteral("Frame1"));
    // A 130-twip sunken strip between the step area and the list; no member keeps it.
    frame1->setGeometry(TwipsToPixels(0, 2595, 4675, 130));
    frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    stateList_ = new QListWidget(client_);
    stateList_->setObjectName(QStringLiteral("stateList"));
    stateList_->setGeometry(TwipsToPixels(0, 2760, 4650, 1815));
    stateList_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette listPalette = stateList_->palette();
    listPalette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    stateList_->setPalette(listPalette);
    // Mouse events of a scroll view reach its viewport, not the list itself, so tracking and the
    // filter go there.
    stateList_->viewport()->setMouseTracking(true);
    stateList_->viewport()->installEventFilter(this);
    connect(stateList_, &QListWidget::itemDoubleClicked, this, &Form1::stateList_DblClick);

    statBar_ = new QStatusBar(client_);
    statBar_->setObjectName(QStringLiteral("StatBar"));
    // Placed by hand inside client_ rather than set as the window's own status bar, so it stays
    // within the fixed layout.
    statBar_->setGeometry(TwipsToPixels(0, 4575, 4665, 315));
    statBar_->setSizeGripEnabled(false);
    statBar_->setMouseTracking(true);
    statBar_->installEventFilter(this);
    // The panel gets the filter as well, so moves over the label are seen directly.
    statusPanel1_ = new QLabel(statBar_);
    statusPanel1_->setObjectName(QStringLiteral("StatBarPanel1"));
    statusPanel1_->setMouseTracking(true);
    statusPanel1_->installEventFilter(this);
    statBar_->addWidget(statusPanel1_);

    progressBar1_ = new QProgressBar(client_);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    // Covers the right end of the status bar, x 3180 to 4650 within its 4665 twips, and stays
    // hidden until startProgress.
    progressBar1_->setGeometry(TwipsToPixels(3180, 4600, 1470, 285));
    progressBar1_->setTextVisible(false);
    progressBar1_->hide();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);

    // Only three of the four boxes get a change handler; strUFileName_ is just read and written.
    strBusy_ = HiddenTextBox(client_, "strBusy");
    strHFileName_ = HiddenTextBox(client_, "strHFileName");
    strCFileName_ = HiddenTextBox(client_, "strCFileName");
    strUFileName_ = HiddenTextBox(client_, "strUFileName");
    connect(strBusy_, &QLineEdit::textChanged, this, &Form1::strBusy_Change);
    connect(strHFileName_, &QLineEdit::textChanged, this, &Form1::strHFileName_Change);
    connect(strCFileName_, &QLineEdit::textChanged, this, &Form1::strCFileName_Change);
}

// Adds the four menus; & marks each mnemonic letter, and object names mirror handler names.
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

    // Files must stay the first menu, because GoToTray takes the first menu-bar action's menu for
    // the tray.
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
    // Kept as members because their handlers read the check state the click has just toggled.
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
        // No text, so each button shows only its icon, with the tip set below.
        QAction* action = toolbar1_->addAction(
            imageList2_.icon(QLatin1String(button.picture), ToolbarPictureSize), QString());
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QLatin1String(button.toolTip));
        // key is captured by value, so each action reports its own key.
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        // The tool button widget gets tracking and the filter so that moves over it reach the
        // form.
        if (QWidget* widget = toolbar1_->widgetForAction(action)) {
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        }
    }
    toolbar1_->addSeparator();
}

// Picks the largest point size at which the home page caption and every step hint fit the panel's
// content width. It starts from the application font's size and steps down by half a point. The
// width is read once, so the panel must already have its final size.
void Form1::fitStatusPanelFont()
{
    QStringList texts{ToQString(appinfo::HomePageCaption)};
    for (const StepHover& hover : StepHovers) {
        texts << QLatin1String(hover.hint);
    }
    const int room = statusPanel1_->contentsRect().width();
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
    QFont font = statusPanel1_->font();
    font.setPointSizeF(size);
    // From 1.5 the step to 1.0 is still tried; from 1.0 the loop ends, since 0.5 is below the
    // floor.
    while (!fits(font) && size - StatusFontStep >= SmallestStatusFont) {
        size -= StatusFontStep;
        font.setPointSizeF(size);
    }
    statusPanel1_->setFont(font);
}

} // namespace zorvane
