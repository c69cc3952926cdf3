#pragma once

#include "platform/dialogs.h"
#include "store/calendar.h"
#include "wizard/designerdialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class CalendarDocument;

// The texts of the date grid, numbered as the designer's style buttons pass them (button + 1).
enum GridText { TitleText = 1, DayNameText, DayNumberText, HolidayText, MoonText };
// The text style of the grid that text (1 to 5) names.
TextStyle &gridTextStyle(DateGridObject &grid, int text);
const TextStyle &gridTextStyle(const DateGridObject &grid, int text);

// The text style dialog: font, text colour, background colour and position of one text of the
// current calendar's date grid; for the moon phases only the position. Every change is stored
// and saved at once; "Continue" only closes. Controls carry their names as object names
// (optPos0 to optPos8, btnChangeFont, ...).
class TextStyleDialog : public DesignerDialog
{
    Q_OBJECT

public:
    explicit TextStyleDialog(CalendarDocument &document, QWidget *parent = nullptr);

    // Sets the dialog up for a text (GridText); again on the open dialog switches text. Stores
    // the text's position and saves once.
    void setUpFor(int updateWhat);
    // The text being edited (GridText).
    int editedText() const { return textBeingEdited; }

    void positionClicked(int index);
    void transparentClicked();
    void backgroundColourClicked();
    void changeFontClicked();
    void changeColourClicked();
    void continueClicked();

protected:
    void showDocument() override;

private:
    // Shows the edited text's stored style; returns the position button shown (0-based).
    int showStyle();
    bool editingMoon() const { return textBeingEdited == MoonText; }
    const TextStyle &lineStyle() const;
    TextStyle &lineStyle(Calendar &calendar) const;
    void refreshSample();

    int textBeingEdited = TitleText;
    Colour textColour;
    Colour backColour = Colour::none(); // none: transparent
    FontChoice dialogFont;              // the font dialog's settings

    QGroupBox *frmFont;
    QLabel *lblFontName;
    QLabel *lblFontSize;
    QPushButton *btnChangeFont;
    QPushButton *btnChangeColour;
    QGroupBox *frmPos;
    std::array<QRadioButton *, 9> optPos;
    QGroupBox *frmBackCol;
    QLabel *lblColour;
    QPushButton *btnBGCol;
    QCheckBox *btnTransparent;
    QPushButton *btnContinue;
    QToolButton *btnHelp;
};
