#include "wizard/designerwindow.h"

#include "platform/clock.h"
#include "platform/helptopics.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/pictureobject.h"
#include "print/pagegeometry.h"
#include "print/printpipeline.h"
#include "store/caldef.h"
#include "wizard/designerhooks.h"
#include "wizard/finetunedialog.h"
#include "wizard/previewwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr int EditorTwips = 6000;
constexpr double TwipsPerMm = 1440 / 25.4;
constexpr float PictureMinimum = 50; // mm, both ways

// The grid texts the switches stand for, in switch order.
TextStyle &GridText(int index)
{
    DateGridObject &grid = CurrentCalendar().Grid;
    std::array<TextStyle *, 5> texts{&grid.YearTitle, &grid.DayNames, &grid.DayNumbers,
                                     &grid.Holidays, &grid.MoonPhases};
    return *texts[index];
}

// One object's place on the page, mm, whichever record holds it.
struct ObjectArea {
    float &Left;
    float &Top;
    float &Width;
    float &Height;
};

ObjectArea AreaOf(int objID)
{
    if (objID == 1) {
        PictureObject &picture = CurrentCalendar().Picture;
        return {picture.Left, picture.Top, picture.Width, picture.Height};
    }
    DateGridObject &grid = CurrentCalendar().Grid;
    return {grid.Left, grid.Top, grid.Width, grid.Height};
}

// Moves (or, resizing, sizes) one coordinate by delta and keeps it on the page and above the
// minimum size; true when it had to be clamped.
bool Step(float &start, float &extent, float delta, bool resize, float minimum, float page)
{
    if (resize) {
        extent += delta;
        if (extent < minimum) {
            extent = minimum;
            return true;
        }
        if (start + extent > page) {
            extent = page - start;
            return true;
        }
        return false;
    }
    start += delta;
    if (start < 0) {
        start = 0;
        return true;
    }
    if (start + extent > page) {
        start = page - extent;
        return true;
    }
    return false;
}

QLabel *WrappingLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

DesignerWindow::DesignerWindow(QWidget *parent)
    : WizardStep(parent)
    , picEdit(new QLabel(this))
    , OptsTab(new QTabWidget(this))
    , lblInstruct(WrappingLabel(nullptr, QStringLiteral("lblInstruct")))
    , lblInstructP1(WrappingLabel(nullptr, QStringLiteral("lblInstructP1")))
    , lblInstructP2(WrappingLabel(nullptr, QStringLiteral("lblInstructP2")))
    , chkOnGrid{new QCheckBox(QStringLiteral("Year title")),
                new QCheckBox(QStringLiteral("Day names")),
                new QCheckBox(QStringLiteral("Day numbers")),
                new QCheckBox(QStringLiteral("Holidays")),
                new QCheckBox(QStringLiteral("Moon phases"))}
    , btnSetStyle{}
    , lblInstructG(WrappingLabel(nullptr, QStringLiteral("lblInstructG")))
    , lblSelected(new QLabel(this))
    , btnFineTune(new QPushButton(this))
    , btnPreview(new QPushButton(QStringLiteral("Display the full-size preview"), this))
    , btnContinue(new QPushButton(QStringLiteral("Continue"), this))
    , btnHelp(new QToolButton(this))
    , editor(Twips(EditorTwips), Twips(EditorTwips), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Ombrel: Step three - Design a template for your calendar"));
    setFixedSize(Twips(11160), Twips(6840));
    picEdit->setObjectName(QStringLiteral("picEdit"));
    picEdit->setGeometry(Twips(120), Twips(120), Twips(EditorTwips), Twips(EditorTwips));
    picEdit->setFocusPolicy(Qt::ClickFocus);
    picEdit->installEventFilter(this);
    editor.fill(palette().color(QPalette::Window));
    picEdit->setPixmap(QPixmap::fromImage(editor));

    OptsTab->setObjectName(QStringLiteral("OptsTab"));
    OptsTab->setGeometry(Twips(6240), Twips(120), Twips(4800), Twips(5040));
    const QRect page(Twips(120), Twips(120), Twips(4500), Twips(4320));
    auto *designerTab = new QWidget;
    lblInstruct->setParent(designerTab);
    lblInstruct->setGeometry(page);
    auto *pictureTab = new QWidget;
    lblInstructP1->setParent(pictureTab);
    lblInstructP1->setGeometry(page.adjusted(0, 0, 0, -Twips(2400)));
    lblInstructP2->setParent(pictureTab);
    lblInstructP2->setGeometry(page.adjusted(0, Twips(2040), 0, 0));
    QFont bold = lblInstructP2->font();
    bold.setBold(true);
    lblInstructP2->setFont(bold);
    auto *gridTab = new QWidget;
    for (int i = 0; i < 5; ++i) {
        const int top = 120 + 420 * i;
        chkOnGrid[i]->setParent(gridTab);
        chkOnGrid[i]->setObjectName(QStringLiteral("chkOnGrid%1").arg(i));
        chkOnGrid[i]->setGeometry(Twips(i == 3 ? 480 : 120), Twips(top), Twips(2400), Twips(300));
        btnSetStyle[i] = new QPushButton(QStringLiteral("Set style"), gridTab);
        btnSetStyle[i]->setGeometry(Twips(3000), Twips(top - 30), Twips(1500), Twips(360));
        connect(chkOnGrid[i], &QCheckBox::clicked, this, [this, i] { chkOnGrid_Click(i); });
    }
    btnSetStyle[5] = new QPushButton(QStringLiteral("Set date grid style"), gridTab);
    btnSetStyle[5]->setGeometry(Twips(120), Twips(2280), Twips(4380), Twips(420));
    for (int i = 0; i < 6; ++i) {
        btnSetStyle[i]->setObjectName(QStringLiteral("btnSetStyle%1").arg(i));
        connect(btnSetStyle[i], &QPushButton::clicked, this, [this, i] { btnSetStyle_Click(i); });
    }
    lblInstructG->setParent(gridTab);
    lblInstructG->setGeometry(page.adjusted(0, Twips(2760), 0, 0));
    OptsTab->addTab(designerTab, QStringLiteral("Designer "));
    OptsTab->addTab(pictureTab, QStringLiteral(" Picture  "));
    OptsTab->addTab(gridTab, QStringLiteral(" Date grid  "));
    connect(OptsTab, &QTabWidget::currentChanged, this, &DesignerWindow::OptsTab_Click);

    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    lblSelected->setAlignment(Qt::AlignCenter);
    lblSelected->setGeometry(Twips(6240), Twips(5280), Twips(4800), Twips(300));
    btnFineTune->setObjectName(QStringLiteral("btnFineTune"));
    btnFineTune->setGeometry(Twips(6240), Twips(5700), Twips(4800), Twips(420));
    btnHelp->setGeometry(Twips(6240), Twips(6300), Twips(420), Twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setGeometry(Twips(6780), Twips(6300), Twips(2760), Twips(420));
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setGeometry(Twips(9660), Twips(6300), Twips(1380), Twips(420));
    btnContinue->setFont(bold);
    connect(btnFineTune, &QPushButton::clicked, this, &DesignerWindow::btnFineTune_Click);
    connect(btnPreview, &QPushButton::clicked, this, &DesignerWindow::btnPreview_Click);
    connect(btnContinue, &QPushButton::clicked, this, &DesignerWindow::btnContinue_Click);
    connect(btnHelp, &QToolButton::clicked, this, [] { ShowHelp(HelpTopic::Designer); });
    CentreOnScreen(this);
}

void DesignerWindow::Prepare()
{
    busy = true;
    PreviewWindow &preview = Preview();
    connect(&preview, &PreviewWindow::KeyPassOn, this,
            [this](int keyCode, Qt::KeyboardModifiers shift) { Setup_KeyPassOn(keyCode, shift); });
    show();
    chkOnGrid[3]->setEnabled(false);
    btnSetStyle[3]->setEnabled(false);

    const PageSetup &page = CurrentPage();
    const double width = page.PageWidth * TwipsPerMm;
    const double height = page.PageHeight * TwipsPerMm;
    const double scale = std::max(height / EditorTwips, width / EditorTwips);
    imageTwips = QSize(qRound(width / scale), qRound(height / scale));

    if (CurrentCalendar().Grid.Left == -1)
        SetDefaultGridArea();
    if (CurrentCalendar().Picture.Left == -1)
        SetDefaultPictureArea();

    loadingSwitches = true;
    for (int i = 0; i < 5; ++i)
        chkOnGrid[i]->setChecked(GridText(i).Shown == True);
    loadingSwitches = false;

    lblInstruct->setText(
        QStringLiteral("This is the calendar designer. Here you position the \"picture object\" "
                       "(where you will later insert pictures month-by-month) and the date grid.")
        + CrLf + CrLf
        + QStringLiteral("Please click on the \"Date grid\" or \"Picture\" tab to select the grid "
                         "or picture, which you may then set up as you desire. This tab "
                         "'deselects'.")
        + CrLf + CrLf
        + QStringLiteral("The date grid shown in the example is for the current calendar month. "
                         "In the next stage of editing you will be able to assign a year for the "
                         "12 calendar pages, and also add the desired pictures (in place of the "
                         "light blue rectangle)."));
    lblInstructP1->setText(
        QStringLiteral("Click the editor on the left and then use the cursors to alter the left "
                       "and top position of the picture object, or use the cursors while holding "
                       "SHIFT in order to alter the width and height."));
    lblInstructP2->setText(
        QStringLiteral("Remember - you do not place pictures into your calendar at this stage, "
                       "you are simply saying where the picture will appear on the page..."));
    lblInstructG->setText(
        QStringLiteral("Click the editor on the left and then use the cursors to alter the left "
                       "and top position of the calendar grid, or use the cursors while holding "
                       "SHIFT in order to alter the width and height."));
    objID = 0;
    SetSelectionTexts();
    FullUpdateEditor();
    busy = false;
}

void DesignerWindow::FullUpdateEditor()
{
    const QDate today = Now().date();
    LayOutMonth(QDate(today.year(), today.month(), 1));
    UpdateEditor();
}

void DesignerWindow::UpdateEditor()
{
    BusyCursor hourglass;
    PreviewWindow &preview = Preview();
    ImageTarget &page = preview.Page();
    page.Clear();
    DrawPrintableArea(page);
    DrawPictureFrame(page, objID == 1 ? True : False);
    DrawGrid(page, objID == 2 ? True : False, 0);
    preview.RefreshPage();

    const QImage &source = preview.PageImage();
    const int c = qRound(imageTwips.width() / 15.0);
    const int d = qRound(imageTwips.height() / 15.0);
    const int x = qRound((editor.width() - c) / 2.0);
    const int y = qRound((editor.height() - d) / 2.0);
    {
        QPainter painter(&editor);
        painter.drawImage(QRect(x, y, c, d), source, source.rect());
    }
    picEdit->setPixmap(QPixmap::fromImage(editor));

    CurrentCalendar().Header.StageReached = 2;
    SaveDefinition(QString());
}

void DesignerWindow::UpdateFromValue(int which, float value)
{
    if (objID != 0 && which >= 0 && which <= 3) {
        const ObjectArea area = AreaOf(objID);
        std::array<float *, 4> coordinates{&area.Left, &area.Width, &area.Top, &area.Height};
        *coordinates[which] = value;
    }
    UpdateEditor();
}

bool DesignerWindow::Setup_KeyPassOn(int keyCode, Qt::KeyboardModifiers shift)
{
    if (objID == 0)
        return false;
    const float step = shift.testFlag(Qt::ControlModifier) ? 20 : 2;
    const bool resize = shift.testFlag(Qt::ShiftModifier);
    const ObjectArea area = AreaOf(objID);
    const float minimumWidth = objID == 1 ? PictureMinimum : GridMinWidth();
    const float minimumHeight = objID == 1 ? PictureMinimum : GridMinHeight();
    const float pageWidth = CurrentPage().PageWidth;
    const float pageHeight = CurrentPage().PageHeight;
    bool clamped = false;
    switch (keyCode) {
    case Qt::Key_Left:
        clamped = Step(area.Left, area.Width, -step, resize, minimumWidth, pageWidth);
        break;
    case Qt::Key_Right:
        clamped = Step(area.Left, area.Width, step, resize, minimumWidth, pageWidth);
        break;
    case Qt::Key_Up:
        clamped = Step(area.Top, area.Height, -step, resize, minimumHeight, pageHeight);
        break;
    case Qt::Key_Down:
        clamped = Step(area.Top, area.Height, step, resize, minimumHeight, pageHeight);
        break;
    default:
        break;
    }
    if (clamped)
        QApplication::beep();
    UpdateEditor();
    return true;
}

bool DesignerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        return Setup_KeyPassOn(key->key(), key->modifiers());
    }
    return WizardStep::eventFilter(watched, event);
}

void DesignerWindow::SetSelectionTexts()
{
    static const std::array<QString, 3> selected{
        QString(), QStringLiteral("Currently selected: Picture object"),
        QStringLiteral("Currently selected: Date grid object")};
    static const std::array<QString, 3> fineTune{
        QStringLiteral("Can't fine-tune - nothing selected"),
        QStringLiteral("Fine-tune the picture position"),
        QStringLiteral("Fine-tune the date grid position")};
    lblSelected->setText(selected[objID]);
    btnFineTune->setText(fineTune[objID]);
    btnFineTune->setEnabled(objID != 0);
}

void DesignerWindow::OptsTab_Click(int tab)
{
    if (busy)
        return;
    busy = true;
    objID = tab;
    SetSelectionTexts();
    const DesignerDialogs &dialogs = DesignerHooks();
    if (tab != 2 && dialogs.CloseStyleDialogs)
        dialogs.CloseStyleDialogs();
    if (tab != 0)
        picEdit->setFocus();
    UpdateEditor();
    if (PreviewLoaded() && Preview().isVisible()) {
        Preview().raise();
        if (tab != 0)
            ScrollPreviewToSelection();
        Preview().activateWindow();
        Preview().findChild<QWidget *>(QStringLiteral("picPreview"))->setFocus();
    }
    busy = false;
}

void DesignerWindow::ScrollPreviewToSelection()
{
    const ObjectArea area = AreaOf(objID);
    // QScrollBar keeps a value within its range by itself.
    Preview().findChild<QScrollBar *>(QStringLiteral("HScroll"))->setValue(qRound(area.Left - 2));
    Preview().findChild<QScrollBar *>(QStringLiteral("VScroll"))->setValue(qRound(area.Top - 2));
}

void DesignerWindow::chkOnGrid_Click(int index)
{
    if (loadingSwitches || busy)
        return;
    busy = true;
    const bool ticked = chkOnGrid[index]->isChecked();
    GridText(index).Shown = ticked ? True : False;
    btnSetStyle[index]->setEnabled(ticked);
    if (index == 2) {
        chkOnGrid[3]->setEnabled(ticked);
        btnSetStyle[3]->setEnabled(ticked);
    }
    UpdateEditor();
    busy = false;
}

void DesignerWindow::btnSetStyle_Click(int index)
{
    if (busy)
        return;
    busy = true;
    const DesignerDialogs &dialogs = DesignerHooks();
    if (index < 5) {
        if (dialogs.OpenTextStyle)
            dialogs.OpenTextStyle(*this, index + 1);
    } else if (dialogs.OpenGridStyle) {
        dialogs.OpenGridStyle(*this);
        UpdateEditor();
    }
    busy = false;
}

void DesignerWindow::btnFineTune_Click()
{
    if (busy || objID == 0)
        return;
    busy = true;
    const ObjectArea area = AreaOf(objID);
    FineTuneDialog dialog([this](int which, float value) { UpdateFromValue(which, value); }, this);
    dialog.SetUpFor(objID == 1 ? QStringLiteral("picture") : QStringLiteral("date grid"), area.Left,
                    area.Top, area.Width, area.Height, objID);
    setCursor(Qt::WaitCursor);
    dialog.exec();
    unsetCursor();
    busy = false;
}

void DesignerWindow::btnPreview_Click()
{
    PreviewWindow &preview = Preview();
    preview.show();
    preview.raise();
    preview.activateWindow();
    preview.findChild<QWidget *>(QStringLiteral("picPreview"))->setFocus();
}

void DesignerWindow::btnContinue_Click()
{
    const DesignerDialogs &dialogs = DesignerHooks();
    if (dialogs.CloseStyleDialogs)
        dialogs.CloseStyleDialogs();
    if (PreviewLoaded() && Preview().isVisible())
        Preview().hide();
    CloseStep();
    SaveWithStage(3);
    if (!OpenWindow(WindowRole::Association))
        OpenWindow(WindowRole::Activity);
}

void DesignerWindow::btnCancel_Click()
{
    // Escape is the close box here: the designer has no Cancel of its own.
    close();
}
