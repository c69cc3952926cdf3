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
    // Stores value (mm) in the selected object's coordinate which (0 Left, 1 Width, 2 Top,
    // 3 Height), then updateEditor; with nothing selected or another which only updateEditor.
    void updateFromValue(int which, float value);
    // Handles a key as pressed on the editor; false when it was left alone (nothing selected).
    bool passKeyOn(int keyCode, Qt::KeyboardModifiers shift);

    // 0 nothing, 1 picture object, 2 date grid object: the tab shown.
    int objID() const { return m_objID; }
    // The editor's picture as last drawn; the page image sits centred in it.
    const QImage &editorImage() const { return editor; }
    // Size of the page image inside the editor, twips.
    QSize editorImageTwips() const { return imageTwips; }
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

    void tabClicked(int tab);
    void onGridClicked(int index);
    void setStyleClicked(int index);
    void fineTuneClicked();
    void previewClicked();
    void continueClicked();
    void cancelClicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The shared preview, for this calendar's page size.
    PreviewWindow &previewWindow();
    // The style dialogs belong to this designer, open beside it, and go with it.
    // Selects an object (the tab's number) as its tab does, without the preview.
    void selectObject(int object);
    AreaLimits limitsOf(int object) const;
    Grip gripAtPoint(QPointF point, int &object);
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
    void openTextStyle(int text);
    void openGridStyle();
    void showBesideEditor(QWidget *dialog);
    void drawEditorPage(const PageDrawing &draw);
    void closeStyleDialogs();
    void setSelectionTexts();
    void scrollPreviewToSelection();
    void showCurrentMonth();
    bool gridStyleDialogShowing() const;

    QLabel *picEdit;
    QTabWidget *optsTab;
    QLabel *lblInstruct;
    QLabel *lblInstructP1;
    QLabel *lblInstructP2;
    std::array<QCheckBox *, 5> chkOnGrid;
    std::array<QPushButton *, 6> btnSetStyle;
    QLabel *lblInstructG;
    QLabel *lblSelected;
    QPushButton *btnFineTune;
    QPushButton *btnPreview;
    QPushButton *btnContinue;
    QToolButton *btnHelp;
    QAction *m_undo;
    QAction *m_redo;

    // A mouse drag of the selected object: what it took, where it was, where the press was (mm).
    struct Drag {
        Grip grip = Grip::None;
        QRectF start;
        QPointF from;
        bool clamped = false;
    };

    QImage editor;
    QSize imageTwips;
    QPointF m_pageOrigin; // the page's top-left corner in the editor, pixels
    double m_pixelsPerMm = 1;
    Drag m_drag;
    DesignHistory m_history;
    Sheet m_sheet; // the sheet shown: the current month's
    MonthLayout m_month;
    GridDrawing m_gridDrawing;
    int m_objID = 0;
    bool busy = false;
    bool loadingSwitches = false;
    QPointer<TextStyleDialog> m_textStyle;
    QPointer<GridStyleDialog> m_gridStyle;
    CalendarDocument &m_document;
    SharedWindows &m_shared;
};
