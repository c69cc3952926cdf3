#pragma once

class CalendarDocument;
class PreviewWindow;
class SharedWindows;

#include "engine/dategrid.h"
#include "engine/sheet.h"
#include "widgets/wizardstep.h"
#include "wizard/designhistory.h"
#include "wizard/objectarea.h"
#include "wizard/pageimage.h"
#include "wizard/textstyledialog.h"

#include <QImage>
#include <QPointer>

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTabWidget;
class QToolButton;
class GridStyleDialog;
class TextStyleDialog;

// Step three of the wizard: places the picture object and the date grid object on the page and
// chooses the grid's texts. Every change is saved at once (StageReached 2 while designing); the
// save's CalendarDocument::changed() redraws the page at full size into the preview's page
// picture and at the editor's scale into the editor, whoever made the change.
class DesignerWindow : public WizardStep
{
    Q_OBJECT

public:
    DesignerWindow(CalendarDocument &document, SharedWindows &shared, QWidget *parent = nullptr);

    // Sets the window up for the current calendar and shows it, on tab 0 with nothing selected.
    void prepare();
    // Saves the calendar, which draws the page and the editor image.
    void updateEditor();
    // Shows the current month's sheet, then updateEditor.
    void fullUpdateEditor();
    // Stores value (mm) in the selected object's coordinate, then updateEditor; with nothing
    // selected only updateEditor.
    void updateFromValue(Coordinate which, float value);
    // Handles a key as pressed on the editor; false when it was left alone (nothing selected).
    bool passKeyOn(int keyCode, Qt::KeyboardModifiers shift);

    // The object selected, whose tab is shown.
    Selection selection() const { return m_selection; }
    // The editor's picture as last drawn; the page image sits centred in it.
    const QImage &editorImage() const { return m_editorImage; }
    // Size of the page image inside the editor, logical pixels (fractional, as laid out).
    QSizeF editorPageSize() const { return m_editorPageSize; }
    // The month shown and what its grid's last drawing measured.
    const MonthLayout &monthLayout() const { return m_month; }
    const GridDrawing &gridDrawing() const { return m_gridDrawing; }
    // Where a page point (mm) shows in the editor, in the editor's pixels, and back.
    QPointF editorPoint(QPointF millimetres) const;
    QPointF pagePoint(QPointF editorPixels) const;

    // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y, here, in the style dialogs and in the preview: the
    // records before or after a design change come back and are saved.
    void undo();
    void redo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void cancelClicked() override;

private slots:
    void tabChanged(int tab);
    void gridTextSwitched(int index);
    void setStyleClicked(int index);
    void fineTuneClicked();
    void previewClicked();
    void continueClicked();

private:
    // The shared preview, for this calendar's page size.
    PreviewWindow &previewWindow();
    // Selects an object as its tab does, without the preview.
    void selectObject(Selection object);
    AreaLimits limitsOf(Selection object) const;
    Grip gripAtPoint(QPointF point, Selection &object);
    bool mousePressed(const QMouseEvent &event);
    bool mouseMoved(const QMouseEvent &event);
    bool mouseReleased(const QMouseEvent &event);
    void dragTo(const QMouseEvent &event);
    static Qt::CursorShape cursorFor(Grip grip);
    void documentChanged();
    void recordStep();
    void restore(const Calendar &records);
    void redraw();
    void showSwitch(int index, bool ticked);
    void showSwitches();
    void openTextStyle(GridText text);
    void openGridStyle();
    void showBesideEditor(QWidget *dialog);
    void drawEditorPage(const PageDrawing &draw);
    void closeStyleDialogs();
    void setSelectionTexts();
    void scrollPreviewToSelection();
    void showCurrentMonth();
    bool gridStyleDialogShowing() const;

    QLabel *m_editor;
    QTabWidget *m_tabs;
    QLabel *m_designerHelp;
    QLabel *m_pictureHelp;
    QLabel *m_pictureReminder;
    std::array<QCheckBox *, 5> m_gridTextSwitches;
    std::array<QPushButton *, 6> m_styleButtons;
    QLabel *m_gridHelp;
    QLabel *m_selectedLabel;
    QPushButton *m_fineTuneButton;
    QPushButton *m_previewButton;
    QPushButton *m_continueButton;
    QToolButton *m_helpButton;
    QAction *m_undo;
    QAction *m_redo;

    // A mouse drag of the selected object: what it took, where it was, where the press was (mm).
    struct Drag {
        Grip grip = Grip::None;
        QRectF start;
        QPointF from;
        bool clamped = false;
    };

    QImage m_editorImage;
    QSizeF m_editorPageSize; // logical pixels
    QRectF m_printableArea;  // of the printer the designer opened with, on the page
    QPointF m_pageOrigin;    // the page's top-left corner in the editor, pixels
    double m_pixelsPerMm = 1;
    Drag m_drag;
    DesignHistory m_history;
    Sheet m_sheet; // the sheet shown: the current month's
    MonthLayout m_month;
    GridDrawing m_gridDrawing;
    Selection m_selection = Selection::None;
    bool m_busy = false;
    bool m_loadingSwitches = false;
    // The style dialogs belong to this designer, open beside it, and go with it.
    QPointer<TextStyleDialog> m_textStyle;
    QPointer<GridStyleDialog> m_gridStyle;
    CalendarDocument &m_document;
    SharedWindows &m_shared;
};
