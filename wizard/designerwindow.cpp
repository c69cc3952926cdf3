#include "wizard/designerwindow.h"

#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/sheetpainter.h"
#include "platform/clock.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "print/pagegeometry.h"
#include "print/printer.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"
#include "wizard/finetunedialog.h"
#include "wizard/gridstyledialog.h"
#include "wizard/objectarea.h"
#include "wizard/previewwindow.h"
#include "wizard/sharedwindows.h"
#include "wizard/textstyledialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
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
constexpr double HandlePixels = 5;   // how near a corner a press takes it, editor pixels

QLabel *wrappingLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

DesignerWindow::DesignerWindow(CalendarDocument &document, SharedWindows &shared, QWidget *parent)
    : WizardStep(parent)
    , picEdit(new QLabel(this))
    , optsTab(new QTabWidget(this))
    , lblInstruct(wrappingLabel(nullptr, QStringLiteral("lblInstruct")))
    , lblInstructP1(wrappingLabel(nullptr, QStringLiteral("lblInstructP1")))
    , lblInstructP2(wrappingLabel(nullptr, QStringLiteral("lblInstructP2")))
    , chkOnGrid{new QCheckBox(QStringLiteral("Year title")),
                new QCheckBox(QStringLiteral("Day names")),
                new QCheckBox(QStringLiteral("Day numbers")),
                new QCheckBox(QStringLiteral("Holidays")),
                new QCheckBox(QStringLiteral("Moon phases"))}
    , btnSetStyle{}
    , lblInstructG(wrappingLabel(nullptr, QStringLiteral("lblInstructG")))
    , lblSelected(new QLabel(this))
    , btnFineTune(new QPushButton(this))
    , btnPreview(new QPushButton(QStringLiteral("Display the full-size preview"), this))
    , btnContinue(new QPushButton(QStringLiteral("Continue"), this))
    , btnHelp(new QToolButton(this))
    , m_undo(new QAction(this))
    , m_redo(new QAction(this))
    , editor(twips(EditorTwips), twips(EditorTwips), QImage::Format_RGB32)
    , m_document(document)
    , m_shared(shared)
{
    setWindowTitle(QStringLiteral("Ombrel: Step three - Design a template for your calendar"));
    setFixedSize(twips(11160), twips(6840));
    picEdit->setObjectName(QStringLiteral("picEdit"));
    picEdit->setGeometry(twips(120), twips(120), twips(EditorTwips), twips(EditorTwips));
    picEdit->setFocusPolicy(Qt::ClickFocus);
    // Hovering shows what a drag would do.
    picEdit->setMouseTracking(true);
    picEdit->installEventFilter(this);
    editor.fill(palette().color(QPalette::Window));
    picEdit->setPixmap(QPixmap::fromImage(editor));

    optsTab->setObjectName(QStringLiteral("OptsTab"));
    optsTab->setGeometry(twips(6240), twips(120), twips(4800), twips(5040));
    const QRect page(twips(120), twips(120), twips(4500), twips(4320));
    auto *designerTab = new QWidget;
    lblInstruct->setParent(designerTab);
    lblInstruct->setGeometry(page);
    auto *pictureTab = new QWidget;
    lblInstructP1->setParent(pictureTab);
    lblInstructP1->setGeometry(page.adjusted(0, 0, 0, -twips(2400)));
    lblInstructP2->setParent(pictureTab);
    lblInstructP2->setGeometry(page.adjusted(0, twips(2040), 0, 0));
    QFont bold = lblInstructP2->font();
    bold.setBold(true);
    lblInstructP2->setFont(bold);
    auto *gridTab = new QWidget;
    for (int i = 0; i < 5; ++i) {
        const int top = 120 + 420 * i;
        chkOnGrid[i]->setParent(gridTab);
        chkOnGrid[i]->setObjectName(QStringLiteral("chkOnGrid%1").arg(i));
        chkOnGrid[i]->setGeometry(twips(i == 3 ? 480 : 120), twips(top), twips(2400), twips(300));
        btnSetStyle[i] = new QPushButton(QStringLiteral("Set style"), gridTab);
        btnSetStyle[i]->setGeometry(twips(3000), twips(top - 30), twips(1500), twips(360));
        connect(chkOnGrid[i], &QCheckBox::clicked, this, [this, i] { onGridClicked(i); });
    }
    btnSetStyle[5] = new QPushButton(QStringLiteral("Set date grid style"), gridTab);
    btnSetStyle[5]->setGeometry(twips(120), twips(2280), twips(4380), twips(420));
    for (int i = 0; i < 6; ++i) {
        btnSetStyle[i]->setObjectName(QStringLiteral("btnSetStyle%1").arg(i));
        connect(btnSetStyle[i], &QPushButton::clicked, this, [this, i] { setStyleClicked(i); });
    }
    lblInstructG->setParent(gridTab);
    lblInstructG->setGeometry(page.adjusted(0, twips(2760), 0, 0));
    optsTab->addTab(designerTab, QStringLiteral("Designer "));
    optsTab->addTab(pictureTab, QStringLiteral(" Picture  "));
    optsTab->addTab(gridTab, QStringLiteral(" Date grid  "));
    connect(optsTab, &QTabWidget::currentChanged, this, &DesignerWindow::tabClicked);

    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    lblSelected->setAlignment(Qt::AlignCenter);
    lblSelected->setGeometry(twips(6240), twips(5280), twips(4800), twips(300));
    btnFineTune->setObjectName(QStringLiteral("btnFineTune"));
    btnFineTune->setGeometry(twips(6240), twips(5700), twips(4800), twips(420));
    btnHelp->setGeometry(twips(6240), twips(6300), twips(420), twips(420));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setGeometry(twips(6780), twips(6300), twips(2760), twips(420));
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setGeometry(twips(9660), twips(6300), twips(1380), twips(420));
    btnContinue->setFont(bold);
    connect(btnFineTune, &QPushButton::clicked, this, &DesignerWindow::fineTuneClicked);
    connect(btnPreview, &QPushButton::clicked, this, &DesignerWindow::previewClicked);
    connect(btnContinue, &QPushButton::clicked, this, &DesignerWindow::continueClicked);
    connectHelp(btnHelp, HelpTopic::Designer);
    connect(&m_document, &CalendarDocument::changed, this, &DesignerWindow::documentChanged);
    // A design change is one step once it is saved, however far a drag took it on the way.
    connect(&m_document, &CalendarDocument::saved, this, &DesignerWindow::recordStep);
    connect(&m_document, &CalendarDocument::saveFailed, this, &DesignerWindow::recordStep);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({m_undo, m_redo});
    connect(m_undo, &QAction::triggered, this, &DesignerWindow::undo);
    connect(m_redo, &QAction::triggered, this, &DesignerWindow::redo);
    fitTexts(this);
    centreOnScreen(this);
}

void DesignerWindow::prepare()
{
    busy = true;
    PreviewWindow &preview = previewWindow();
    connect(&preview, &PreviewWindow::keyPassOn, this,
            [this](int keyCode, Qt::KeyboardModifiers shift) { passKeyOn(keyCode, shift); });
    preview.addActions({m_undo, m_redo});
    show();
    // The holidays are day numbers too: their switch is usable exactly when those are shown.
    const bool numbersShown = bool(m_document.calendar().grid.dayNumbers.shown);
    chkOnGrid[3]->setEnabled(numbersShown);
    btnSetStyle[3]->setEnabled(numbersShown);

    const PageSetup &page = m_document.page();
    const double width = page.pageWidth * TwipsPerMm;
    const double height = page.pageHeight * TwipsPerMm;
    const double scale = std::max(height / EditorTwips, width / EditorTwips);
    imageTwips = QSize(qRound(width / scale), qRound(height / scale));

    if (m_document.calendar().grid.left == -1)
        setDefaultGridArea(*m_document.edit(), m_document.page());
    if (m_document.calendar().picture.left == -1)
        setDefaultPictureArea(*m_document.edit(), m_document.page());

    loadingSwitches = true;
    for (int i = 0; i < 5; ++i)
        chkOnGrid[i]->setChecked(bool(gridTextStyle(m_document.calendar().grid, i + 1).shown));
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
    m_objID = 0;
    setSelectionTexts();
    fullUpdateEditor();
    m_history.reset(m_document.calendar());
    busy = false;
}

void DesignerWindow::fullUpdateEditor()
{
    showCurrentMonth();
    updateEditor();
}

void DesignerWindow::showCurrentMonth()
{
    const QDate today = now().date();
    m_sheet = {Sheet::Kind::Month, today.year(), today.month()};
}

bool DesignerWindow::gridStyleDialogShowing() const
{
    return m_gridStyle && m_gridStyle->isVisible();
}

void DesignerWindow::updateEditor()
{
    saveDesign(m_document);
}

// Every edit of the calendar, the designer's own and its dialogs', ends here; drawing edits
// nothing, so there is no loop.
void DesignerWindow::documentChanged()
{
    // Closed or not yet prepared, the designer leaves the preview to the step using it.
    if (!isVisible())
        return;
    showSwitches();
    redraw();
}

void DesignerWindow::recordStep()
{
    if (isVisible())
        m_history.record(m_document.calendar());
}

void DesignerWindow::undo()
{
    if (const std::optional<Calendar> previous = m_history.undo())
        restore(*previous);
}

void DesignerWindow::redo()
{
    if (const std::optional<Calendar> next = m_history.redo())
        restore(*next);
}

// The records go back as they were and are saved, which redraws the editor and shows them in
// the switches and the open dialogs.
void DesignerWindow::restore(const Calendar &records)
{
    m_drag = {};
    m_document.setCalendar(records);
    updateEditor();
}

void DesignerWindow::redraw()
{
    BusyCursor hourglass;
    if (m_sheet.year == 0)
        showCurrentMonth();
    PreviewWindow &preview = previewWindow();
    // While the grid style dialog shows, the grid's lines are seen without the selection mark.
    const SheetOptions options{.pictureFrame = true,
                               .pictureSelected = m_objID == 1,
                               .grid
                               = {.selectionMark = m_objID == 2 && !gridStyleDialogShowing()}};
    const auto draw = [calendar = m_document.calendar(), sheet = m_sheet, setup = m_document.page(),
                       options](DrawingTarget &page) {
        SheetOptions marked = options;
        marked.printableArea = printableAreaOnPage(currentPrinter(), setup);
        return paintSheet(calendar, sheet, {}, page, marked);
    };
    ImageTarget &page = preview.page();
    page.clear();
    const SheetDrawing drawing = draw(page);
    m_month = drawing.month;
    m_gridDrawing = drawing.grid;
    showOutcome(drawing.outcome);
    preview.setPageDrawing(draw);

    drawEditorPage(draw);
}

// The editor's page is drawn at the editor's own scale and the screen's pixel ratio: shrinking
// the preview's page would drop most of its lines, marks and hatching.
void DesignerWindow::drawEditorPage(const PageDrawing &draw)
{
    const QSizeF pageMm = pageSizeOf(m_document.page());
    const double ratio = picEdit->devicePixelRatioF();
    const int c = qRound(imageTwips.width() / 15.0 * ratio);
    const int d = qRound(imageTwips.height() / 15.0 * ratio);
    const QImage drawn = drawPageImage(pageMm, c, ratio, draw);
    QImage shown(picEdit->size() * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(palette().color(QPalette::Window));
    const QPoint origin(qRound((shown.width() - c) / 2.0), qRound((shown.height() - d) / 2.0));
    {
        QPainter painter(&shown);
        painter.drawImage(QPointF(origin) / ratio, drawn);
    }
    m_pageOrigin = QPointF(origin) / ratio;
    m_pixelsPerMm = c / ratio / pageMm.width();
    editor = shown;
    picEdit->setPixmap(QPixmap::fromImage(editor));
}

void DesignerWindow::updateFromValue(int which, float value)
{
    const CalendarEdit edit = m_document.edit();
    if (m_objID != 0 && which >= 0 && which <= 3) {
        const ObjectArea area = areaOf(*edit, m_objID);
        std::array<float *, 4> coordinates{&area.left, &area.width, &area.top, &area.height};
        *coordinates[which] = value;
    }
    updateEditor();
}

bool DesignerWindow::passKeyOn(int keyCode, Qt::KeyboardModifiers shift)
{
    if (m_objID == 0)
        return false;
    const float step = shift.testFlag(Qt::ControlModifier) ? 20 : 2;
    const bool resize = shift.testFlag(Qt::ShiftModifier);
    const CalendarEdit edit = m_document.edit();
    const ObjectArea area = areaOf(*edit, m_objID);
    const AreaLimits limits = limitsOf(m_objID);
    const float minimumWidth = limits.minimumWidth;
    const float minimumHeight = limits.minimumHeight;
    bool clamped = false;
    switch (keyCode) {
    case Qt::Key_Left:
        clamped = moveEdge(area.left, area.width, -step, resize, minimumWidth, limits.pageWidth);
        break;
    case Qt::Key_Right:
        clamped = moveEdge(area.left, area.width, step, resize, minimumWidth, limits.pageWidth);
        break;
    case Qt::Key_Up:
        clamped = moveEdge(area.top, area.height, -step, resize, minimumHeight, limits.pageHeight);
        break;
    case Qt::Key_Down:
        clamped = moveEdge(area.top, area.height, step, resize, minimumHeight, limits.pageHeight);
        break;
    default:
        break;
    }
    if (clamped)
        QApplication::beep();
    updateEditor();
    return true;
}

AreaLimits DesignerWindow::limitsOf(int object) const
{
    const bool picture = object == 1;
    return {picture ? PictureMinimum : m_gridDrawing.minWidth,
            picture ? PictureMinimum : m_gridDrawing.minHeight, m_document.page().pageWidth,
            m_document.page().pageHeight};
}

bool DesignerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picEdit)
        return WizardStep::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return passKeyOn(key->key(), key->modifiers());
    }
    case QEvent::MouseButtonPress:
        return mousePressed(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return mouseMoved(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return mouseReleased(*static_cast<QMouseEvent *>(event));
    default:
        return WizardStep::eventFilter(watched, event);
    }
}

QPointF DesignerWindow::editorPoint(QPointF millimetres) const
{
    return m_pageOrigin + millimetres * m_pixelsPerMm;
}

QPointF DesignerWindow::pagePoint(QPointF editorPixels) const
{
    return (editorPixels - m_pageOrigin) / m_pixelsPerMm;
}

// What a press at point (mm) would take: the selected object's corners or body first, then the
// body of the grid (drawn over the picture) or of the picture. Sets object to the one taken.
Grip DesignerWindow::gripAtPoint(QPointF point, int &object)
{
    const double handle = HandlePixels / m_pixelsPerMm;
    object = m_objID;
    if (m_objID != 0) {
        const Grip grip = gripAt(areaOf(m_document.calendar(), m_objID).rect(), point, handle);
        if (grip != Grip::None)
            return grip;
    }
    for (const int other : {2, 1}) {
        if (areaOf(m_document.calendar(), other).rect().contains(point)) {
            object = other;
            return Grip::Body;
        }
    }
    return Grip::None;
}

bool DesignerWindow::mousePressed(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || busy)
        return false;
    const QPointF point = pagePoint(event.position());
    int object = 0;
    const Grip grip = gripAtPoint(point, object);
    if (grip == Grip::None)
        return false;
    if (object != m_objID) {
        // Taking an object selects it, as its tab would.
        busy = true;
        optsTab->setCurrentIndex(object);
        selectObject(object);
        busy = false;
    }
    m_drag = {grip, areaOf(m_document.calendar(), object).rect(), point, false};
    return true;
}

bool DesignerWindow::mouseMoved(const QMouseEvent &event)
{
    if (m_drag.grip == Grip::None) {
        int object = 0;
        picEdit->setCursor(cursorFor(gripAtPoint(pagePoint(event.position()), object)));
        return false;
    }
    dragTo(event); // which redraws, as every edit does
    return true;
}

bool DesignerWindow::mouseReleased(const QMouseEvent &event)
{
    if (m_drag.grip == Grip::None || event.button() != Qt::LeftButton)
        return false;
    const CalendarEdit edit = m_document.edit();
    dragTo(event);
    m_drag = {};
    // The whole drag is one change: saved once, on release.
    updateEditor();
    return true;
}

void DesignerWindow::dragTo(const QMouseEvent &event)
{
    const bool clamped = dragArea(areaOf(*m_document.edit(), m_objID), m_drag.start, m_drag.grip,
                                  pagePoint(event.position()) - m_drag.from,
                                  event.modifiers().testFlag(Qt::ShiftModifier), limitsOf(m_objID));
    // A drag held against a limit beeps once, not at every move.
    if (clamped && !m_drag.clamped)
        QApplication::beep();
    m_drag.clamped = clamped;
}

Qt::CursorShape DesignerWindow::cursorFor(Grip grip)
{
    switch (grip) {
    case Grip::Body:
        return Qt::SizeAllCursor;
    case Grip::TopLeft:
    case Grip::BottomRight:
        return Qt::SizeFDiagCursor;
    case Grip::TopRight:
    case Grip::BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void DesignerWindow::setSelectionTexts()
{
    static const std::array<QString, 3> selected{
        QString(), QStringLiteral("Currently selected: Picture object"),
        QStringLiteral("Currently selected: Date grid object")};
    static const std::array<QString, 3> fineTune{
        QStringLiteral("Can't fine-tune - nothing selected"),
        QStringLiteral("Fine-tune the picture position"),
        QStringLiteral("Fine-tune the date grid position")};
    lblSelected->setText(selected[m_objID]);
    btnFineTune->setText(fineTune[m_objID]);
    btnFineTune->setEnabled(m_objID != 0);
}

void DesignerWindow::tabClicked(int tab)
{
    if (busy)
        return;
    busy = true;
    selectObject(tab);
    if (m_shared.previewLoaded() && previewWindow().isVisible()) {
        previewWindow().raise();
        if (tab != 0)
            scrollPreviewToSelection();
        previewWindow().activateWindow();
        previewWindow().findChild<QWidget *>(QStringLiteral("picPreview"))->setFocus();
    }
    busy = false;
}

void DesignerWindow::selectObject(int object)
{
    m_objID = object;
    setSelectionTexts();
    if (object != 2)
        closeStyleDialogs();
    if (object != 0)
        picEdit->setFocus();
    updateEditor();
}

void DesignerWindow::scrollPreviewToSelection()
{
    const auto area = areaOf(m_document.calendar(), m_objID);
    // QScrollBar keeps a value within its range by itself.
    previewWindow()
        .findChild<QScrollBar *>(QStringLiteral("HScroll"))
        ->setValue(qRound(area.left - 2));
    previewWindow()
        .findChild<QScrollBar *>(QStringLiteral("VScroll"))
        ->setValue(qRound(area.top - 2));
}

void DesignerWindow::onGridClicked(int index)
{
    if (loadingSwitches || busy)
        return;
    busy = true;
    const bool ticked = chkOnGrid[index]->isChecked();
    const CalendarEdit edit = m_document.edit();
    gridTextStyle(edit->grid, index + 1).shown = ticked;
    showSwitch(index, ticked);
    updateEditor();
    busy = false;
}

// The switch and the style buttons it governs, as a click leaves them.
void DesignerWindow::showSwitch(int index, bool ticked)
{
    const QScopedValueRollback<bool> loading(loadingSwitches, true);
    chkOnGrid[index]->setChecked(ticked);
    btnSetStyle[index]->setEnabled(ticked);
    if (index == 2) {
        chkOnGrid[3]->setEnabled(ticked);
        btnSetStyle[3]->setEnabled(ticked);
    }
}

// A switch whose text changed elsewhere (an undo) shows it as its click would have.
void DesignerWindow::showSwitches()
{
    for (int i = 0; i < int(chkOnGrid.size()); ++i) {
        const bool shown = bool(gridTextStyle(m_document.calendar().grid, i + 1).shown);
        if (chkOnGrid[i]->isChecked() != shown)
            showSwitch(i, shown);
    }
}

void DesignerWindow::setStyleClicked(int index)
{
    if (busy)
        return;
    busy = true;
    if (index < 5) {
        openTextStyle(index + 1);
    } else {
        openGridStyle();
        updateEditor();
    }
    busy = false;
}

void DesignerWindow::fineTuneClicked()
{
    if (busy || m_objID == 0)
        return;
    busy = true;
    const auto area = areaOf(m_document.calendar(), m_objID);
    FineTuneDialog dialog(
        m_document, [this](int which, float value) { updateFromValue(which, value); }, this);
    dialog.setUpFor(m_objID == 1 ? QStringLiteral("picture") : QStringLiteral("date grid"),
                    area.left, area.top, area.width, area.height, m_objID);
    placeBeside(&dialog, picEdit);
    setCursor(Qt::WaitCursor);
    dialog.exec();
    unsetCursor();
    busy = false;
}

void DesignerWindow::previewClicked()
{
    PreviewWindow &preview = previewWindow();
    preview.show();
    preview.raise();
    preview.activateWindow();
    preview.findChild<QWidget *>(QStringLiteral("picPreview"))->setFocus();
}

void DesignerWindow::continueClicked()
{
    closeStyleDialogs();
    if (m_shared.previewLoaded() && previewWindow().isVisible())
        previewWindow().hide();
    closeStep();
    showOutcome(m_document.saveWithStage(Stage::Designed));
    emit handOver(WindowRole::Association);
}

void DesignerWindow::cancelClicked()
{
    // Escape is the close box here: the designer has no Cancel of its own.
    close();
}

void DesignerWindow::openTextStyle(int text)
{
    if (!m_textStyle) {
        m_textStyle = new TextStyleDialog(m_document, this);
        m_textStyle->addActions({m_undo, m_redo});
    }
    m_textStyle->setUpFor(text);
    showBesideEditor(m_textStyle);
}

void DesignerWindow::openGridStyle()
{
    if (!m_gridStyle) {
        m_gridStyle = new GridStyleDialog(m_document, this);
        m_gridStyle->addActions({m_undo, m_redo});
    }
    m_gridStyle->prepare();
    showBesideEditor(m_gridStyle);
}

// A dialog over the editor would hide what it changes; one already open stays where it is.
void DesignerWindow::showBesideEditor(QWidget *dialog)
{
    if (!dialog->isVisible())
        placeBeside(dialog, picEdit);
    dialog->show();
}

void DesignerWindow::closeStyleDialogs()
{
    if (m_textStyle)
        m_textStyle->close();
    if (m_gridStyle)
        m_gridStyle->close();
}

PreviewWindow &DesignerWindow::previewWindow()
{
    return m_shared.preview(pageSizeOf(m_document.page()));
}
