#pragma once

#include "platform/dialogs.h"
#include "store/calendar.h"
#include "wizard/designerdialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class CalendarDocument;

// The texts of the date grid.
enum class GridText { Title, DayNames, DayNumbers, Holidays, Moon };
// The grid's texts in the order of the designer's switches and style buttons.
constexpr std::array<GridText, 5> GridTexts{
    GridText::Title, GridText::DayNames, GridText::DayNumbers, GridText::Holidays, GridText::Moon};
// The text style of the grid that text names.
TextStyle &gridTextStyle(DateGridObject &grid, GridText text);
const TextStyle &gridTextStyle(const DateGridObject &grid, GridText text);

// The text style dialog: font, text colour, background colour and position of one text of the
// current calendar's date grid; for the moon phases only the position. Every change is stored
// and saved at once; "Continue" only closes. Controls carry their names as object names
// (optPos0 to optPos8, btnChangeFont, ...).
class TextStyleDialog : public DesignerDialog
{
    Q_OBJECT

public:
    explicit TextStyleDialog(CalendarDocument &document, QWidget *parent = nullptr);

    // Sets the dialog up for a text; again on the open dialog switches text. Stores the text's
    // position and saves once.
    void setUpFor(GridText text);
    // The text being edited.
    GridText editedText() const { return m_text; }

protected:
    void showDocument() override;

private slots:
    void positionClicked(int index);
    void transparentClicked();
    void backgroundColourClicked();
    void changeFontClicked();
    void changeColourClicked();
    void continueClicked();

private:
    // Shows the edited text's stored style; returns the position button shown (0-based).
    int showStyle();
    bool editingMoon() const { return m_text == GridText::Moon; }
    const TextStyle &lineStyle() const;
    TextStyle &lineStyle(Calendar &calendar) const;
    void refreshSample();

    GridText m_text = GridText::Title;
    Colour m_textColour;
    Colour m_backColour = Colour::none(); // none: transparent
    FontChoice m_font;                    // the font dialog's settings

    QGroupBox *m_fontFrame;
    QLabel *m_fontName;
    QLabel *m_fontSize;
    QPushButton *m_fontButton;
    QPushButton *m_colourButton;
    QGroupBox *m_positionFrame;
    std::array<QRadioButton *, 9> m_positionButtons;
    QGroupBox *m_backgroundFrame;
    QLabel *m_colourSample;
    QPushButton *m_backgroundButton;
    QCheckBox *m_transparentBox;
    QPushButton *m_continueButton;
    QToolButton *m_helpButton;
};
