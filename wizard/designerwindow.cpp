/*
 * Runs step three, the template designer. A 400-pixel square editor shows the page scaled down,
 * and the tab index is the Selection (none, picture, grid). Arrow keys, mouse drags, the fine-tune
 * dialog and the style dialogs change the calendar through the document's edit, and updateEditor
 * saves each change. The document's changed signal then reaches documentChanged, which redraws the
 * preview page and the editor. Each save, even a failed one, records an undo step while the window
 * shows. m_busy keeps handlers from running inside one another while the window sets its own tabs
 * and switches.
 */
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
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
const QString CrLf = QStringLiteral("\r\n");
// twips(6000) is (6000 + 7) / 15 = 400 pixels, the editor's square side.
constexpr int EditorTwips = 6000;    // the editor's side
constexpr float PictureMinimum = 50; // mm, both ways
// gripAtPoint turns this into millimetres, so the grab distance stays five pixels at any page
// scale.
constexpr double HandlePixels = 5;   // how near a corner a press takes it, editor pixels

// The page's image in the editor: the page shrunk into the editor's square, laid out in twips,
// in logical pixels.
QSizeF editorPageSizeOf(QSizeF pageMm)
{
    // The longer side fills the square. Example: A4 portrait, 210 × 297 mm, is 11905.5 × 16837.8
    // twips. The scale is 16837.8 / 6000 = 2.806, giving 4242 × 6000 twips after rounding.
    constexpr double TwipsPerMm = 1440 / 25.4;
    const double width = pageMm.width() * TwipsPerMm;
    const double height = pageMm.height() * TwipsPerMm;
    const double scale = std::max(height / EditorTwips, width / EditorTwips);
    // Rounded in whole twips and only then divided by 15, so the A4 example is 282.8 × 400 logical
    // pixels, with a fractional width.
    return QSizeF(qRound(width / scale), qRound(height / scale)) / 15.0;
}

QLabel *wrappingLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

// Lays the window out by hand in twips, one pixel being 15 twips. The help texts come later, in
// prepare.
DesignerWindow::DesignerWindow(CalendarDocument &document, SharedWindows &shared, QWidget *parent)
    : WizardStep(parent)
    , m_editor(new QLabel(this))
    , m_tabs(new QTabWidget(this))
    , m_designerHelp(wrappingLabel(nullptr, QStringLiteral("lblInstruct")))
    , m_pictureHelp(wrappingLabel(nullptr, QStringLiteral("lblInstructP1")))
    , m_pictureReminder(wrappingLabel(nullptr, QStringLiteral("lblInstructP2")))
    , m_gridTextSwitches{new QCheckBox(QStringLiteral("Year title")),
                         new QCheckBox(QStringLiteral("Day names")),
                         new QCheckBox(QStringLiteral("Day numbers")),
                         new QCheckBox(QStringLiteral("Holidays")),
                         new QCheckBox(QStringLiteral("Moon phases"))}
    , m_styleButtons{}
    , m_gridHelp(wrappingLabel(nullptr, QStringLiteral("lblInstructG")))
    , m_selectedLabel(new QLabel(this))
    , m_fineTuneButton(new QPushButton(this))
    , m_previewButton(new QPushButton(QStringLiteral("Display the full-size preview"), this))
    , m_continueButton(new QPushButton(QStringLiteral("Continue"), this))
    , m_helpButton(new QToolButton(this))
    , m_undo(new QAction(this))
    , m_redo(new QAction(this))
    , m_editorImage(twips(EditorTwips), twips(EditorTwips), QImage::Format_RGB32)
    , m_document(document)
    , m_shared(shared)
{
    setWindowTitle(QStringLiteral("Ombrel: Step three - Design a template for your calendar"));
    setFixedSize(twips(11160), twips(6840));
    m_editor->setObjectName(QStringLiteral("picEdit"));
    m_editor->setGeometry(twips(120), twips(120), twips(EditorTwips), twips(EditorTwips));
    // Arrow keys reach the editor only after a click on it, or after selectObject gives it the
    // focus.
    m_editor->setFocusPolicy(Qt::ClickFocus);
    // Hovering shows what a drag would do.
    m_editor->setMouseTracking(true);
    // Key presses and mouse events on the editor go to eventFilter, which moves and resizes the
    // selected object.
    m_editor->installEventFilter(this);
    // Until prepare draws the page, the editor shows a plain square in the window's colour.
    m_editorImage.fill(palette().color(QPalette::Window));
    m_editor->setPixmap(QPixmap::fromImage(m_editorImage));

    m_tabs->setObjectName(QStringLiteral("OptsTab"));
    m_tabs->setGeometry(twips(6240), twips(120), twips(4800), twips(5040));
    const QRect page(twips(120), twips(120), twips(4500), twips(4320));
    auto *designerTab = new QWidget;
    m_designerHelp->setParent(designerTab);
    m_designerHelp->setGeometry(page);
    auto *pictureTab = new QWidget;
    m_pictureHelp->setParent(pictureTab);
    // The picture tab is split in two: the help takes the top 1920 twips (4320 − 2400), and the
    // bold reminder starts 2040 twips down.
    m_pictureHelp->setGeometry(page.adjusted(0, 0, 0, -twips(2400)));
    m_pictureReminder->setParent(pictureTab);
    m_pictureReminder->setGeometry(page.adjusted(0, twips(2040), 0, 0));
    QFont bold = m_pictureReminder->font();
    bold.setBold(true);
    m_pictureReminder->setFont(bold);
    auto *gridTab = new QWidget;
    // Five rows sit 420 twips apart, from 120 twips down. The holidays switch (index 3) is
    // indented because it depends on the day numbers. Each Set style button sits 30 twips higher
    // than its 300-twip switch and is 60 twips taller, so both share a centre line.
    for (int i = 0; i < 5; ++i) {
        const int top = 120 + 420 * i;
        m_gridTextSwitches[i]->setParent(gridTab);
        m_gridTextSwitches[i]->setObjectName(QStringLiteral("chkOnGrid%1").arg(i));
        m_gridTextSwitches[i]->setGeometry(twips(i == 3 ? 480 : 120), twips(top), twips(2400),
                                           twips(300));
        m_styleButtons[i] = new QPushButton(QStringLiteral("Set style"), gridTab);
        m_styleButtons[i]->setGeometry(twips(3000), twips(top - 30), twips(1500), twips(360));
        // clicked comes only from the user, not from setChecked, so loading the switches edits
        // nothing.
        connect(m_gridTextSwitches[i], &QCheckBox::clicked, this,
                [this, i] { gridTextSwitched(i); });
    }
    // Button 5 styles the grid itself; buttons 0 to 4 style the five grid texts.
    m_styleButtons[5] = new QPushButton(QStringLiteral("Set date grid style"), gridTab);
    m_styleButtons[5]->setGeometry(twips(120), twips(2280), twips(4380), twips(420));
    for (int i = 0; i < 6; ++i) {
        m_styleButtons[i]->setObjectName(QStringLiteral("btnSetStyle%1").arg(i));
        connect(m_styleButtons[i], &QPushButton::clicked, this, [this, i] { setStyleClicked(i); });
    }
    m_gridHelp->setParent(gridTab);
    m_gridHelp->setGeometry(page.adjusted(0, twips(2760), 0, 0));
    // The tabs must stay in the order None, Picture, Grid: tabChanged turns the index into a
    // Selection, and mousePressed turns a Selection back into an index.
    m_tabs->addTab(designerTab, QStringLiteral("Designer "));
    m_tabs->addTab(pictureTab, QStringLiteral(" Picture  "));
    m_tabs->addTab(gridTab, QStringLiteral(" Date grid  "));
    connect(m_tabs, &QTabWidget::currentChanged, this, &DesignerWindow::tabChanged);

    m_selectedLabel->setObjectName(QStringLiteral("lblSelected"));
    m_selectedLabel->setAlignment(Qt::AlignCenter);
    m_selectedLabel->setGeometry(twips(6240), twips(5280), twips(4800), twips(300));
    m_fineTuneButton->setObjectName(QStringLiteral("btnFineTune"));
    m_fineTuneButton->setGeometry(twips(6240), twips(5700), twips(4800), twips(420));
    m_helpButton->setGeometry(twips(6240), twips(6300), twips(420), twips(420));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_previewButton->setObjectName(QStringLiteral("btnPreview"));
    m_previewButton->setGeometry(twips(6780), twips(6300), twips(2760), twips(420));
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_continueButton->setGeometry(twips(9660), twips(6300), twips(1380), twips(420));
    // Continue shares the bold copy of the reminder's font.
    m_continueButton->setFont(bold);
    connect(m_fineTuneButton, &QPushButton::clicked, this, &DesignerWindow::fineTuneClicked);
    connect(m_previewButton, &QPushButton::clicked, this, &DesignerWindow::previewClicked);
    connect(m_continueButton, &QPushButton::clicked, this, &DesignerWindow::continueClicked);
    connectHelp(m_helpButton, HelpTopic::Designer);
    connect(&m_document, &CalendarDocument::changed, this, &DesignerWindow::documentChanged);
    // A design change is one step once it is saved, however far a drag took it on the way.
    connect(&m_document, &CalendarDocument::saved, this, &DesignerWindow::recordStep);
    // A failed save records a step too, so the calendar as edited still becomes an undo step.
    connect(&m_document, &CalendarDocument::saveFailed, this, &DesignerWindow::recordStep);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Added to the window so the shortcuts work while it is active. prepare and the style dialogs
    // add the same actions, so undo works from them too.
    addActions({m_undo, m_redo});
    connect(m_undo, &QAction::triggered, this, &DesignerWindow::undo);
    connect(m_redo, &QAction::triggered, this, &DesignerWindow::redo);
    // fitTexts may change the fixed size, so it runs before the window is centred.
    fitTexts(this);
    centreOnScreen(this);
}

void DesignerWindow::prepare()
{
    // Held until the end, so the tab, switch and press handlers ignore what the setup itself sets
    // off.
    m_busy = true;
    PreviewWindow &preview = previewWindow();
    // Arrow keys pressed in the preview move or resize the selected object as they would in the
    // editor.
    connect(&preview, &PreviewWindow::keyPassOn, this,
            [this](int keyCode, Qt::KeyboardModifiers shift) { passKeyOn(keyCode, shift); });
    preview.addActions({m_undo, m_redo});
    // Asked once: a printer is slow to make, and a drag redraws at every move.
    m_printableArea = printableAreaOnPage(*currentPrinter(), m_document.page());
    // Placed before the window shows, so that it is drawn once, below, with its switches set.
    if (m_document.calendar().grid.left == -1)
        setDefaultGridArea(*m_document.edit(), m_document.page());
    if (m_document.calendar().picture.left == -1)
        setDefaultPictureArea(*m_document.edit(), m_document.page());
    // documentChanged draws only while the window is visible, so the edits above drew nothing, and
    // the first drawing comes after this.
    show();
    // The holidays are day numbers too: their switch is usable exactly when those are shown.
    const bool numbersShown = bool(m_document.calendar().grid.dayNumbers.shown);
    m_gridTextSwitches[3]->setEnabled(numbersShown);
    m_styleButtons[3]->setEnabled(numbersShown);

    // drawEditorPage uses this fixed size to centre the page in the square.
    m_editorPageSize = editorPageSizeOf(pageSizeOf(m_document.page()));

    // Set while the switches take the stored values, so gridTextSwitched ignores any signal this
    // raises.
    m_loadingSwitches = true;
    for (int i = 0; i < 5; ++i)
        m_gridTextSwitches[i]->setChecked(
            bool(gridTextStyle(m_document.calendar().grid, GridTexts[size_t(i)]).shown));
    m_loadingSwitches = false;

    m_designerHelp->setText(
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
    m_pictureHelp->setText(
        QStringLiteral("Click the editor on the left and then use the cursors to alter the left "
                       "and top position of the picture object, or use the cursors while holding "
                       "SHIFT in order to alter the width and height."));
    m_pictureReminder->setText(
        QStringLiteral("Remember - you do not place pictures into your calendar at this stage, "
                       "you are simply saying where the picture will appear on the page..."));
    m_gridHelp->setText(
        QStringLiteral("Click the editor on the left and then use the cursors to alter the left "
                       "and top position of the calendar grid, or use the cursors while holding "
                       "SHIFT in order to alter the width and height."));
    // Each opening starts with nothing selected.
    m_selection = Selection::None;
    setSelectionTexts();
    // Sets the sheet to this month and saves, which draws the editor and the preview.
    fullUpdateEditor();
    // The history starts from the calendar as it stands now, so undo goes back no further than the
    // step's opening.
    m_history.reset(m_document.calendar());
    m_busy = false;
}

void DesignerWindow::fullUpdateEditor()
{
    showCurrentMonth();
    updateEditor();
}

void DesignerWindow::showCurrentMonth()
{
    // The example sheet is the clock's present month.
    const QDate today = now().date();
    m_sheet = {Sheet::Kind::Month, today.year(), today.month()};
}

bool DesignerWindow::gridStyleDialogShowing() const
{
    // False too when no grid style dialog has been made yet.
    return m_gridStyle && m_gridStyle->isVisible();
}

void DesignerWindow::updateEditor()
{
    // Draws nothing itself: the save reaches documentChanged, which redraws.
    saveDesign(m_document);
}

// Every edit of the calendar, the designer's own and its dialogs', ends here; drawing edits
// nothing, so there is no loop.
void DesignerWindow::documentChanged()
{
    // Closed or not yet prepared, the designer leaves the preview to the step using it.
    if (!isVisible())
        return;
    // The switches follow the calendar first, so an undo's texts show as ticked along with the
    // page that draws them.
    showSwitches();
    redraw();
}

void DesignerWindow::recordStep()
{
    // Saves made while the window is hidden, as by other steps, stay out of the designer's
    // history.
    if (isVisible())
        m_history.record(m_document.calendar());
}

void DesignerWindow::undo()
{
    // At either end of the history the optional is empty, and nothing changes.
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
    // Clearing the drag keeps a held button from carrying on from an area the restore has
    // replaced.
    m_drag = {};
    m_document.setCalendar(records);
    updateEditor();
}

void DesignerWindow::redraw()
{
    BusyCursor hourglass;
    // A year of 0 marks a sheet not set yet.
    if (m_sheet.year == 0)
        showCurrentMonth();
    PreviewWindow &preview = previewWindow();
    // While the grid style dialog shows, the grid's lines are seen without the selection mark.
    const SheetOptions options{
        .printableArea = m_printableArea,
        .pictureFrame = true,
        .pictureSelected = m_selection == Selection::Picture,
        .grid = {.selectionMark = m_selection == Selection::Grid && !gridStyleDialogShowing()}};
    // The lambda holds copies of the calendar, the sheet and the options, so whenever it runs it
    // draws this state, not the document as it is by then.
    const auto draw = [calendar = m_document.calendar(), sheet = m_sheet,
                       options](DrawingTarget &page) {
        return paintSheet(calendar, sheet, {}, page, options);
    };
    ImageTarget &page = preview.page();
    page.clear();
    // The preview's page is drawn first. Its month and grid results are kept, and the grid's
    // minimum size is what limitsOf enforces.
    const SheetDrawing drawing = draw(page);
    m_month = drawing.month;
    m_gridDrawing = drawing.grid;
    showOutcome(drawing.outcome);
    // The preview gets the same drawing function, and the editor draws it again at its own scale.
    preview.setPageDrawing(draw);

    drawEditorPage(draw);
}

// The editor's page is drawn at the editor's own scale and the screen's pixel ratio: shrinking
// the preview's page would drop most of its lines, marks and hatching.
void DesignerWindow::drawEditorPage(const PageDrawing &draw)
{
    const QSizeF pageMm = pageSizeOf(m_document.page());
    const double ratio = m_editor->devicePixelRatioF();
    // c and d are the page's size in device pixels. Example: on a 2× screen the A4 page of 282.8 ×
    // 400 logical pixels gives c = 566 and d = 800.
    const int c = qRound(m_editorPageSize.width() * ratio);
    const int d = qRound(m_editorPageSize.height() * ratio);
    const QImage drawn = drawPageImage(pageMm, c, ratio, draw);
    QImage shown(m_editor->size() * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(palette().color(QPalette::Window));
    // Centres the page in device pixels. Example: a 400-pixel editor at ratio 2 is 800 device
    // pixels, so the origin is ((800 − 566) / 2, 0), rounding to (117, 0).
    const QPoint origin(qRound((shown.width() - c) / 2.0), qRound((shown.height() - d) / 2.0));
    {
        QPainter painter(&shown);
        painter.drawImage(QPointF(origin) / ratio, drawn);
    }
    // editorPoint and pagePoint map with these two values, which each draw sets. In the example
    // the origin is 58.5 logical pixels and the scale is 566 / 2 / 210 ≈ 1.348 pixels per mm.
    m_pageOrigin = QPointF(origin) / ratio;
    m_pixelsPerMm = c / ratio / pageMm.width();
    m_editorImage = shown;
    m_editor->setPixmap(QPixmap::fromImage(m_editorImage));
}

void DesignerWindow::updateFromValue(Coordinate which, float value)
{
    // The fine-tune dialog calls this for each value it sets. The edit writes one side of the
    // selected area; with nothing selected it only saves.
    const CalendarEdit edit = m_document.edit();
    if (m_selection != Selection::None) {
        const ObjectArea area = areaOf(*edit, m_selection);
        switch (which) {
        case Coordinate::Left:
            area.left = value;
            break;
        case Coordinate::Width:
            area.width = value;
            break;
        case Coordinate::Top:
            area.top = value;
            break;
        case Coordinate::Height:
            area.height = value;
            break;
        }
    }
    updateEditor();
}

bool DesignerWindow::passKeyOn(int keyCode, Qt::KeyboardModifiers shift)
{
    // With nothing selected the key is not taken, so it goes on to its usual handling.
    if (m_selection == Selection::None)
        return false;
    // Two millimetres per press, twenty with Ctrl. With Shift the keys change width or height
    // instead of left or top.
    const float step = shift.testFlag(Qt::ControlModifier) ? 20 : 2;
    const bool resize = shift.testFlag(Qt::ShiftModifier);
    const CalendarEdit edit = m_document.edit();
    const ObjectArea area = areaOf(*edit, m_selection);
    const AreaLimits limits = limitsOf(m_selection);
    const float minimumWidth = limits.minimumWidth;
    const float minimumHeight = limits.minimumHeight;
    bool clamped = false;
    switch (keyCode) {
    case Qt::Key_Left:
        // Example: Ctrl+Left moves the area 20 mm left. moveEdge is given the minimum size and the
        // page size and reports true where a limit held it.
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
    // A beep tells the user the limit was reached.
    if (clamped)
        QApplication::beep();
    // Saved after every key press, so each press is one undo step.
    updateEditor();
    return true;
}

AreaLimits DesignerWindow::limitsOf(Selection object) const
{
    // The picture may shrink to 50 mm either way. The grid's minimum comes from its last drawing,
    // so it follows the texts it shows, and both are bounded by the page.
    const bool picture = object == Selection::Picture;
    return {picture ? PictureMinimum : m_gridDrawing.minWidth,
            picture ? PictureMinimum : m_gridDrawing.minHeight, m_document.page().pageWidth,
            m_document.page().pageHeight};
}

bool DesignerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the editor's events are handled here; a handler that returns true keeps the event from
    // reaching the editor label.
    if (watched != m_editor)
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
    // The inverse of editorPoint. Example: with origin 58.5 pixels and 1.348 pixels per mm, editor
    // x 100 is (100 − 58.5) / 1.348 ≈ 30.8 mm.
    return (editorPixels - m_pageOrigin) / m_pixelsPerMm;
}

// What a press at point (mm) would take: the selected object's corners or body first, then the
// body of the grid (drawn over the picture) or of the picture. Sets object to the one taken.
Grip DesignerWindow::gripAtPoint(QPointF point, Selection &object)
{
    // Example: at 1.348 pixels per mm the 5-pixel handle is about 3.7 mm.
    const double handle = HandlePixels / m_pixelsPerMm;
    object = m_selection;
    if (m_selection != Selection::None) {
        const Grip grip = gripAt(areaOf(m_document.calendar(), m_selection).rect(), point, handle);
        if (grip != Grip::None)
            return grip;
    }
    for (const Selection other : {Selection::Grid, Selection::Picture}) {
        if (areaOf(m_document.calendar(), other).rect().contains(point)) {
            object = other;
            return Grip::Body;
        }
    }
    return Grip::None;
}

bool DesignerWindow::mousePressed(const QMouseEvent &event)
{
    // Ignored while busy, so a press during setup or inside another handler starts no drag.
    if (event.button() != Qt::LeftButton || m_busy)
        return false;
    const QPointF point = pagePoint(event.position());
    Selection object = Selection::None;
    const Grip grip = gripAtPoint(point, object);
    // A press on empty page is left to the editor.
    if (grip == Grip::None)
        return false;
    if (object != m_selection) {
        // Taking an object selects it, as its tab would.
        m_busy = true;
        m_tabs->setCurrentIndex(int(object));
        selectObject(object);
        m_busy = false;
    }
    // The drag keeps the grip, the area as it was at the press and the press point in mm, so every
    // move is measured from the press.
    m_drag = {grip, areaOf(m_document.calendar(), object).rect(), point, false};
    return true;
}

bool DesignerWindow::mouseMoved(const QMouseEvent &event)
{
    if (m_drag.grip == Grip::None) {
        Selection object = Selection::None;
        // With no drag, mouse tracking makes each hover set the cursor for what a press there
        // would take.
        m_editor->setCursor(cursorFor(gripAtPoint(pagePoint(event.position()), object)));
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
    // The offset from the press is applied to the starting area each time, so rounding does not
    // build up. The area is edited without a save; the save comes on release.
    const bool clamped
        = dragArea(areaOf(*m_document.edit(), m_selection), m_drag.start, m_drag.grip,
                   pagePoint(event.position()) - m_drag.from,
                   event.modifiers().testFlag(Qt::ShiftModifier), limitsOf(m_selection));
    // A drag held against a limit beeps once, not at every move.
    if (clamped && !m_drag.clamped)
        QApplication::beep();
    // Kept so the next move knows whether the limit was already holding.
    m_drag.clamped = clamped;
}

Qt::CursorShape DesignerWindow::cursorFor(Grip grip)
{
    switch (grip) {
    case Grip::Body:
        return Qt::SizeAllCursor;
    // Corners on the same diagonal share a cursor.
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
    // Both arrays are indexed by Selection, in the order None, Picture, Grid.
    static const std::array<QString, 3> selected{
        QString(), QStringLiteral("Currently selected: Picture object"),
        QStringLiteral("Currently selected: Date grid object")};
    static const std::array<QString, 3> fineTune{
        QStringLiteral("Can't fine-tune - nothing selected"),
        QStringLiteral("Fine-tune the picture position"),
        QStringLiteral("Fine-tune the date grid position")};
    m_selectedLabel->setText(selected[size_t(m_selection)]);
    m_fineTuneButton->setText(fineTune[size_t(m_selection)]);
    m_fineTuneButton->setEnabled(m_selection != Selection::None);
}

void DesignerWindow::tabChanged(int tab)
{
    // Returns at once when the window changed the tab itself, as mousePressed does.
    if (m_busy)
        return;
    m_busy = true;
    selectObject(Selection(tab));
    // Only a preview already loaded and showing is brought forward, scrolled to the selection and
    // given the focus.
    if (m_shared.previewLoaded() && previewWindow().isVisible()) {
        previewWindow().raise();
        if (m_selection != Selection::None)
            scrollPreviewToSelection();
        previewWindow().activateWindow();
        previewWindow().focusPage();
    }
    m_busy = false;
}

void DesignerWindow::selectObject(Selection object)
{
    m_selection = object;
    setSelectionTexts();
    // The style dialogs edit the grid, so selecting anything else closes them.
    if (object != Selection::Grid)
        closeStyleDialogs();
    // Focus goes to the editor so the arrow keys act on the new selection at once.
    if (object != Selection::None)
        m_editor->setFocus();
    // The save redraws with the new selection's mark.
    updateEditor();
}

// The selected object's top-left corner, with a margin of 2 mm, at the view's top-left.
void DesignerWindow::scrollPreviewToSelection()
{
    const auto area = areaOf(m_document.calendar(), m_selection);
    // Example: an area at left 30 mm, top 40 mm scrolls the view to (28, 38).
    previewWindow().scrollTo(QPointF(area.left - 2, area.top - 2));
}

void DesignerWindow::gridTextSwitched(int index)
{
    // Skipped while the switches load stored values or another handler runs.
    if (m_loadingSwitches || m_busy)
        return;
    m_busy = true;
    const bool ticked = m_gridTextSwitches[index]->isChecked();
    const CalendarEdit edit = m_document.edit();
    gridTextStyle(edit->grid, GridTexts[size_t(index)]).shown = ticked;
    // Also enables the switch's Set style button; the day-number switch (index 2) governs the
    // holidays switch as well.
    showSwitch(index, ticked);
    updateEditor();
    m_busy = false;
}

// The switch and the style buttons it governs, as a click leaves them.
void DesignerWindow::showSwitch(int index, bool ticked)
{
    // The rollback sets m_loadingSwitches for this call only and restores its earlier value on
    // return, even when this runs during another load.
    const QScopedValueRollback<bool> loading(m_loadingSwitches, true);
    m_gridTextSwitches[index]->setChecked(ticked);
    m_styleButtons[index]->setEnabled(ticked);
    if (index == 2) {
        m_gridTextSwitches[3]->setEnabled(ticked);
        m_styleButtons[3]->setEnabled(ticked);
    }
}

// A switch whose text changed elsewhere (an undo) shows it as its click would have.
void DesignerWindow::showSwitches()
{
    for (int i = 0; i < int(m_gridTextSwitches.size()); ++i) {
        const bool shown
            = bool(gridTextStyle(m_document.calendar().grid, GridTexts[size_t(i)]).shown);
        // Only a switch that differs from the calendar is set again.
        if (m_gridTextSwitches[i]->isChecked() != shown)
            showSwitch(i, shown);
    }
}

void DesignerWindow::setStyleClicked(int index)
{
    if (m_busy)
        return;
    m_busy = true;
    // Buttons 0 to 4 open the text style dialog for their text; button 5 opens the grid style
    // dialog.
    if (index < 5) {
        openTextStyle(GridTexts[size_t(index)]);
    } else {
        openGridStyle();
        // The save redraws, so the grid's selection mark goes while the grid style dialog shows.
        updateEditor();
    }
    m_busy = false;
}

void DesignerWindow::fineTuneClicked()
{
    if (m_busy || m_selection == Selection::None)
        return;
    m_busy = true;
    // The dialog reports each value as it is set, and updateFromValue applies and saves it at
    // once.
    FineTuneDialog dialog(
        m_document, [this](Coordinate which, float value) { updateFromValue(which, value); }, this);
    dialog.setUpFor(m_selection, areaOf(m_document.calendar(), m_selection).rect());
    // Placed beside the editor so the object it moves stays in sight.
    placeBeside(&dialog, m_editor);
    setCursor(Qt::WaitCursor);
    // exec waits until the dialog closes, and m_busy stays set for that time, so the window's own
    // handlers do nothing meanwhile.
    dialog.exec();
    unsetCursor();
    m_busy = false;
}

void DesignerWindow::previewClicked()
{
    PreviewWindow &preview = previewWindow();
    preview.show();
    preview.raise();
    preview.activateWindow();
    preview.focusPage();
}

void DesignerWindow::continueClicked()
{
    // The style dialogs and the preview go first; closeStep then shuts the window without the
    // abandon question.
    closeStyleDialogs();
    if (m_shared.previewLoaded() && previewWindow().isVisible())
        previewWindow().hide();
    closeStep();
    // The save marks the design done (Stage::Designed) before the association step is asked for.
    showOutcome(m_document.saveWithStage(Stage::Designed));
    emit handOver(WindowRole::Association);
}

void DesignerWindow::cancelClicked()
{
    // Escape is the close box here: the designer has no Cancel of its own.
    close();
}

void DesignerWindow::openTextStyle(GridText text)
{
    // Made once per designer and kept as its child; later clicks set up the same dialog for
    // another text.
    if (!m_textStyle) {
        m_textStyle = new TextStyleDialog(m_document, this);
        // With the undo and redo actions, the shortcuts work while the dialog is active too.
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
        placeBeside(dialog, m_editor);
    dialog->show();
}

void DesignerWindow::closeStyleDialogs()
{
    // Either dialog may not have been made yet.
    if (m_textStyle)
        m_textStyle->close();
    if (m_gridStyle)
        m_gridStyle->close();
}

PreviewWindow &DesignerWindow::previewWindow()
{
    // The preview belongs to SharedWindows and is sized for the page in use.
    return m_shared.preview(pageSizeOf(m_document.page()));
}
