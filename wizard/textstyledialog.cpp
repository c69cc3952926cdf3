#include "wizard/textstyledialog.h"

#include "engine/drawingtarget.h"
#include "platform/helptopics.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "widgets/windowlayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <utility>

namespace {
// The sizes the font dialog offers, in points.
constexpr float SmallestSize = 6;
constexpr float LargestSize = 36;

const QString Captions[] = {
    QStringLiteral("Set up title style"),      QStringLiteral("Set up day name style"),
    QStringLiteral("Set up day number style"), QStringLiteral("Set up holiday number style"),
    QStringLiteral("Set up moon phase style"),
};

// Of the nine positions the moon can only take the corners (0-based button indexes).
bool moonCanTake(int index)
{
    return index == 0 || index == 2 || index == 6 || index == 8;
}
} // namespace

TextStyle &gridTextStyle(DateGridObject &grid, int text)
{
    return const_cast<TextStyle &>(gridTextStyle(std::as_const(grid), text));
}

const TextStyle &gridTextStyle(const DateGridObject &grid, int text)
{
    switch (text) {
    case DayNameText:
        return grid.dayNames;
    case DayNumberText:
        return grid.dayNumbers;
    case HolidayText:
        return grid.holidays;
    case MoonText:
        return grid.moonPhases;
    default:
        return grid.yearTitle;
    }
}

TextStyleDialog::TextStyleDialog(CalendarDocument &document, QWidget *parent)
    : DesignerDialog(document, parent)
    , frmFont(named(new QGroupBox(QStringLiteral("Font"), this), QStringLiteral("frmFont")))
    , lblFontName(named(new QLabel(frmFont), QStringLiteral("lblFontName")))
    , lblFontSize(named(new QLabel(frmFont), QStringLiteral("lblFontSize")))
    , btnChangeFont(named(new QPushButton(QStringLiteral("Font..."), frmFont),
                          QStringLiteral("btnChangeFont")))
    , btnChangeColour(named(new QPushButton(QStringLiteral("Colour..."), frmFont),
                            QStringLiteral("btnChangeColour")))
    , frmPos(named(new QGroupBox(QStringLiteral("Position"), this), QStringLiteral("frmPos")))
    , frmBackCol(named(new QGroupBox(QStringLiteral("Background colour"), this),
                       QStringLiteral("frmBackCol")))
    , lblColour(named(new QLabel(QStringLiteral("Colour test\r\nColour test"), frmBackCol),
                      QStringLiteral("lblColour")))
    , btnBGCol(named(new QPushButton(QStringLiteral("Change..."), frmBackCol),
                     QStringLiteral("btnBGCol")))
    , btnTransparent(named(new QCheckBox(QStringLiteral("Transparent background"), frmBackCol),
                           QStringLiteral("btnTransparent")))
    , btnContinue(addContinueButton())
    , btnHelp(addHelpButton(HelpTopic::TextStyle))
{
    setFixedSize(twips(5400), twips(4320));
    frmFont->setGeometry(twips(120), twips(60), twips(5160), twips(1860));
    // Ends where the size line begins.
    lblFontName->setGeometry(twips(240), twips(300), twips(4680), twips(750));
    lblFontSize->setGeometry(twips(240), twips(1050), twips(2160), twips(750));
    btnChangeFont->setGeometry(twips(2520), twips(1320), twips(1140), twips(420));
    btnChangeColour->setGeometry(twips(3780), twips(1320), twips(1140), twips(420));

    frmPos->setGeometry(twips(120), twips(2040), twips(2160), twips(1560));
    auto *positions = new QButtonGroup(this);
    for (int i = 0; i < int(optPos.size()); ++i) {
        optPos[i] = named(new QRadioButton(frmPos), QStringLiteral("optPos%1").arg(i));
        optPos[i]->setGeometry(twips(360 + i % 3 * 600), twips(360 + i / 3 * 360), twips(300),
                               twips(300));
        positions->addButton(optPos[i], i);
    }
    connect(positions, &QButtonGroup::idClicked, this, &TextStyleDialog::positionClicked);

    frmBackCol->setGeometry(twips(2400), twips(2040), twips(2880), twips(1560));
    lblColour->setGeometry(twips(120), twips(300), twips(1320), twips(720));
    lblColour->setFont(arialFont(12, true));
    lblColour->setAlignment(Qt::AlignCenter);
    btnBGCol->setGeometry(twips(1560), twips(420), twips(1200), twips(420));
    btnTransparent->setGeometry(twips(120), twips(1140), twips(2640), twips(300));
    connect(btnBGCol, &QPushButton::clicked, this, &TextStyleDialog::backgroundColourClicked);
    connect(btnTransparent, &QCheckBox::clicked, this, &TextStyleDialog::transparentClicked);
    connect(btnChangeFont, &QPushButton::clicked, this, &TextStyleDialog::changeFontClicked);
    connect(btnChangeColour, &QPushButton::clicked, this, &TextStyleDialog::changeColourClicked);

    btnHelp->setGeometry(twips(120), twips(3780), twips(420), twips(420));
    btnContinue->setGeometry(twips(4020), twips(3780), twips(1260), twips(420));
    connect(btnContinue, &QPushButton::clicked, this, &TextStyleDialog::continueClicked);
    fitTexts(this);
    centreOnScreen(this);
}

const TextStyle &TextStyleDialog::lineStyle() const
{
    return gridTextStyle(document().calendar().grid, textBeingEdited);
}

TextStyle &TextStyleDialog::lineStyle(Calendar &calendar) const
{
    return gridTextStyle(calendar.grid, textBeingEdited);
}

void TextStyleDialog::setUpFor(int updateWhat)
{
    textBeingEdited = qBound(int(TitleText), updateWhat, int(MoonText));
    // Opening stores the position shown, which a damaged or moon position changes.
    positionClicked(showStyle());
}

void TextStyleDialog::showDocument()
{
    showStyle();
}

int TextStyleDialog::showStyle()
{
    const bool moon = editingMoon();
    const QList<QWidget *> fontAndColour{lblFontName, lblFontSize, btnChangeFont, btnChangeColour,
                                         frmFont,     frmBackCol,  btnBGCol,      btnTransparent};
    for (QWidget *control : fontAndColour)
        control->setEnabled(!moon);
    for (int i = 0; i < int(optPos.size()); ++i)
        optPos[i]->setEnabled(!moon || moonCanTake(i));
    lblColour->setVisible(!moon);

    const TextStyle style = lineStyle();
    setWindowTitle(Captions[textBeingEdited - 1]);
    int position = style.position;
    if (moon) {
        QFont large = this->font();
        large.setPointSize(16);
        lblFontName->setFont(large);
        lblFontName->setText(QStringLiteral("You can only set the position"));
        lblFontSize->setFont(large);
        lblFontSize->setText(QStringLiteral("of the moon..."));
        if (position == 2)
            position = 1;
    }
    // A position out of range (a damaged file) would select no button: take the new text's.
    if (position < 1 || position > 9)
        position = moon ? 1 : TextStyle{}.position;
    dialogFont = style.font.toChoice();
    textColour = style.foreColour;
    backColour = style.backColour;
    optPos[position - 1]->setChecked(true);
    if (!moon)
        refreshSample();
    return position - 1;
}

void TextStyleDialog::refreshSample()
{
    const QFont shown = dialogFont.toQFont();
    const QColor text = textColour.toQColor();
    lblFontName->setText(dialogFont.name);
    lblFontName->setFont(shown);
    lblFontSize->setText(QString::number(double(dialogFont.size), 'g', 7) + QStringLiteral("pt"));
    lblFontSize->setFont(shown);
    const bool transparent = backColour.isNone();
    const QColor back = transparent ? palette().color(QPalette::Window) : backColour.toQColor();
    for (QLabel *label : {lblFontName, lblFontSize})
        paintLabel(label, text, palette().color(QPalette::Window));
    paintLabel(lblColour, text, back);
    lblColour->setVisible(!transparent);
    btnBGCol->setEnabled(!transparent);
    btnTransparent->setChecked(transparent);
}

void TextStyleDialog::positionClicked(int index)
{
    const CalendarEdit edit = document().edit();
    lineStyle(*edit).position = qint16(index + 1);
    saveChange();
}

void TextStyleDialog::transparentClicked()
{
    backColour = btnTransparent->isChecked() ? Colour::none() : Colour(Qt::white);
    const CalendarEdit edit = document().edit();
    if (!editingMoon())
        lineStyle(*edit).backColour = backColour;
    refreshSample();
    saveChange();
}

void TextStyleDialog::backgroundColourClicked()
{
    const std::optional<QColor> chosen = currentDialogs().chooseColour(
        backColour.isNone() ? QColor(Qt::white) : backColour.toQColor());
    if (!chosen)
        return;
    backColour = *chosen;
    const CalendarEdit edit = document().edit();
    if (!editingMoon())
        lineStyle(*edit).backColour = backColour;
    refreshSample();
    saveChange();
}

// The font and the text colour each have their own dialog, so either can change alone.
void TextStyleDialog::changeFontClicked()
{
    std::optional<FontChoice> chosen = currentDialogs().chooseFont(dialogFont);
    if (!chosen)
        return;
    chosen->size = qBound(SmallestSize, chosen->size, LargestSize);
    dialogFont = *chosen;
    const CalendarEdit edit = document().edit();
    if (!editingMoon())
        lineStyle(*edit).font = FontSpec::of(dialogFont);
    refreshSample();
    saveChange();
}

void TextStyleDialog::changeColourClicked()
{
    const std::optional<QColor> colour = currentDialogs().chooseColour(textColour.toQColor());
    if (!colour)
        return;
    textColour = *colour;
    const CalendarEdit edit = document().edit();
    if (!editingMoon())
        lineStyle(*edit).foreColour = textColour;
    refreshSample();
    saveChange();
}

void TextStyleDialog::continueClicked()
{
    close();
}
