#pragma once

class CalendarDocument;

#include "wizard/designerdialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
struct Calendar;
struct DateGridObject;
struct GridChoices;
struct LineStyle;

// The grid style and language dialog: colour, width and pattern of the date grid's border,
// horizontal and vertical lines, the grid's language, its layout choices (first day of the
// week, compact rows, fitted texts, weekends marked) and its marks (public holidays of a region,
// their names, the moon marks' size), of the current calendar. Every change is stored and saved
// at once; while the dialog shows, the designer draws the grid without its
// selection mark (and lays the month out anew in a newly chosen language). Controls carry their
// names as object names, with the line number appended for the controls of a line (chkObjHide0,
// btnObjCol2, selObjWidth1, ...).
class GridStyleDialog : public DesignerDialog
{
    Q_OBJECT

public:
    // The lines, numbered as the dialog's frames.
    enum Line { Border, Horizontal, Vertical, LineCount };

    explicit GridStyleDialog(CalendarDocument &document, QWidget *parent = nullptr);

    // Fills and sets every control from the current calendar.
    void prepare();

    void hideObjectClicked(int line);
    void objectColourClicked(int line);
    void lineWidthClicked(int line);
    void linePatternClicked(int line);
    void languageClicked();
    void weekStartClicked();
    void compactRowsClicked();
    void fitTextsClicked();
    void weekendsClicked();
    void holidayRegionClicked();
    void holidayNamesClicked();
    void moonSizeClicked();
    void continueClicked();

protected:
    void showDocument() override;

private:
    struct LineControls {
        QGroupBox *frmObj;
        QCheckBox *chkObjHide;
        QLabel *lblObjColour;
        QLabel *lblObjColExa;
        QPushButton *btnObjCol;
        QLabel *lblObjWidth;
        QComboBox *selObjWidth;
        QLabel *lblObjPattern;
        QComboBox *selObjPattern;
    };

    const LineStyle &lineStyle(int line) const;
    static LineStyle &gridLine(DateGridObject &grid, int line);
    static const LineStyle &gridLine(const DateGridObject &grid, int line);
    void fillGridLists();
    void showLineColours();
    void showLineWidths();
    void showChoices();
    // A layout choice: stored and saved.
    void storeChoice(const std::function<void(GridChoices &)> &store);
    // A width or pattern choice: stored, shown again and saved, with list events ignored.
    void storeListChoice(const std::function<void(Calendar &)> &store);

    bool loading = false;
    std::array<LineControls, LineCount> lines;
    QGroupBox *frame1;
    QComboBox *selLang;
    QGroupBox *frmLayout;
    QLabel *lblWeekStart;
    QComboBox *selWeekStart;
    QCheckBox *chkCompactRows;
    QCheckBox *chkFitTexts;
    QCheckBox *chkWeekends;
    QGroupBox *frmMarks;
    QLabel *lblRegion;
    QComboBox *selRegion;
    QCheckBox *chkHolidayNames;
    QLabel *lblMoonSize;
    QComboBox *selMoonSize;
    QPushButton *btnContinue;
    QToolButton *btnHelp;
};
