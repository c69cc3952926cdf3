#pragma once

class CalendarDocument;

#include "store/calendar.h"
#include "wizard/designerdialog.h"

#include <array>
#include <functional>
#include <optional>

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
    // The grid's lines, in the order of the dialog's frames.
    enum class Line { Border, Horizontal, Vertical };
    static constexpr std::array<Line, 3> Lines{Line::Border, Line::Horizontal, Line::Vertical};

    explicit GridStyleDialog(CalendarDocument &document, QWidget *parent = nullptr);

    // Fills and sets every control from the current calendar.
    void prepare();

protected:
    void showDocument() override;

private slots:
    void hideObjectClicked(GridStyleDialog::Line line);
    void objectColourClicked(GridStyleDialog::Line line);
    void lineWidthClicked(GridStyleDialog::Line line);
    void linePatternClicked(GridStyleDialog::Line line);
    void languageClicked();
    void weekStartClicked();
    void compactRowsClicked();
    void fitTextsClicked();
    void weekendsClicked();
    void holidayRegionClicked();
    void holidayNamesClicked();
    void moonSizeClicked();
    void continueClicked();

private:
    struct LineControls {
        QGroupBox *frame;
        QCheckBox *hideBox;
        QLabel *colourLabel;
        QLabel *colourSample;
        QPushButton *colourButton;
        QLabel *widthLabel;
        QComboBox *widthList;
        QLabel *patternLabel;
        QComboBox *patternList;
    };

    const LineStyle &lineStyle(Line line) const;
    static LineStyle &gridLine(DateGridObject &grid, Line line);
    static const LineStyle &gridLine(const DateGridObject &grid, Line line);
    LineControls &controlsOf(Line line) { return m_lines[size_t(line)]; }
    void fillGridLists();
    void showLineColours();
    void showLineWidths();
    void showChoices();
    // A layout choice: stored and saved.
    void storeChoice(const std::function<void(GridChoices &)> &store);
    // A width or pattern choice: stored, shown again and saved, with list events ignored.
    void storeListChoice(const std::function<void(Calendar &)> &store);

    bool m_loading = false;
    std::array<LineControls, Lines.size()> m_lines;
    // The colour of each line hidden with "Do not display" while the dialog was open.
    std::array<std::optional<Colour>, Lines.size()> m_coloursWhileHidden;
    QGroupBox *m_languageFrame;
    QComboBox *m_languageList;
    QGroupBox *m_layoutFrame;
    QLabel *m_weekStartLabel;
    QComboBox *m_weekStartList;
    QCheckBox *m_compactRowsBox;
    QCheckBox *m_fitTextsBox;
    QCheckBox *m_weekendsBox;
    QGroupBox *m_marksFrame;
    QLabel *m_regionLabel;
    QComboBox *m_regionList;
    QCheckBox *m_holidayNamesBox;
    QLabel *m_moonSizeLabel;
    QComboBox *m_moonSizeList;
    QPushButton *m_continueButton;
    QToolButton *m_helpButton;
};
