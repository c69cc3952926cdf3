#include "wizard/textstyledialog.h"

#include "platform/helptopics.h"
#include "widgets/windowlayout.h"
#include "engine/drawingtarget.h"
#include "store/caldef.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {
constexpr qint32 White = 0xFFFFFF;
constexpr qint32 Transparent = -1;
// The sizes the font dialog offers, in points.
constexpr float SmallestSize = 6;
constexpr float LargestSize = 36;

const QString Captions[] = {
    QStringLiteral("Set up title style"),      QStringLiteral("Set up day name style"),
    QStringLiteral("Set up day number style"), QStringLiteral("Set up holiday number style"),
    QStringLiteral("Set up moon phase style"),
};

// Of the nine positions the moon can only take the corners (0-based button indexes).
bool MoonCanTake(int index)
{
    return index == 0 || index == 2 || index == 6 || index == 8;
}

FontChoice ChoiceOf(const FontSpec &spec)
{
    return FontChoice{spec.Name,
                      spec.Size,
                      spec.Bold != False,
                      spec.Italic != False,
                      spec.Strikethru != False,
                      spec.Underline != False};
}

FontSpec SpecOf(const FontChoice &choice)
{
    auto flag = [](bool on) {
        return on ? True : False;
    };
    return FontSpec{choice.name,
                    choice.size,
                    flag(choice.bold),
                    flag(choice.italic),
                    flag(choice.strikethru),
                    flag(choice.underline)};
}

QFont QFontOf(const FontChoice &choice)
{
    QFont font(choice.name);
    if (choice.size > 0)
        font.setPointSizeF(choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setStrikeOut(choice.strikethru);
    font.setUnderline(choice.underline);
    return font;
}
} // namespace

TextStyle &GridTextStyle(DateGridObject &grid, int text)
{
    switch (text) {
    case DayNameText:
        return grid.DayNames;
    case DayNumberText:
        return grid.DayNumbers;
    case HolidayText:
        return grid.Holidays;
    case MoonText:
        return grid.MoonPhases;
    default:
        return grid.YearTitle;
    }
}

TextStyleDialog::TextStyleDialog(std::function<void()> redraw, QWidget *parent)
    : DesignerDialog(std::move(redraw), parent)
    , frmFont(Named(new QGroupBox(QStringLiteral("Font"), this), QStringLiteral("frmFont")))
    , lblFontName(Named(new QLabel(frmFont), QStringLiteral("lblFontName")))
    , lblFontSize(Named(new QLabel(frmFont), QStringLiteral("lblFontSize")))
    , btnChangeFont(Named(new QPushButton(QStringLiteral("Change font and colour..."), frmFont),
                          QStringLiteral("btnChangeFont")))
    , frmPos(Named(new QGroupBox(QStringLiteral("Position"), this), QStringLiteral("frmPos")))
    , frmBackCol(Named(new QGroupBox(QStringLiteral("Background colour"), this),
                       QStringLiteral("frmBackCol")))
    , lblColour(Named(new QLabel(QStringLiteral("Colour test\r\nColour test"), frmBackCol),
                      QStringLiteral("lblColour")))
    , btnBGCol(Named(new QPushButton(QStringLiteral("Change..."), frmBackCol),
                     QStringLiteral("btnBGCol")))
    , btnTransparent(Named(new QCheckBox(QStringLiteral("Transparent background"), frmBackCol),
                           QStringLiteral("btnTransparent")))
    , btnContinue(AddContinueButton())
    , btnHelp(AddHelpButton(HelpTopic::TextStyle))
{
    setFixedSize(Twips(5400), Twips(4320));
    frmFont->setGeometry(Twips(120), Twips(60), Twips(5160), Twips(1860));
    lblFontName->setGeometry(Twips(240), Twips(300), Twips(4680), Twips(780));
    lblFontSize->setGeometry(Twips(240), Twips(1020), Twips(2160), Twips(780));
    btnChangeFont->setGeometry(Twips(2520), Twips(1320), Twips(2400), Twips(420));

    frmPos->setGeometry(Twips(120), Twips(2040), Twips(2160), Twips(1560));
    auto *positions = new QButtonGroup(this);
    for (int i = 0; i < int(optPos.size()); ++i) {
        optPos[i] = Named(new QRadioButton(frmPos), QStringLiteral("optPos%1").arg(i));
        optPos[i]->setGeometry(Twips(360 + i % 3 * 600), Twips(360 + i / 3 * 360), Twips(300),
                               Twips(300));
        positions->addButton(optPos[i], i);
    }
    connect(positions, &QButtonGroup::idClicked, this, &TextStyleDialog::optPos_Click);

    frmBackCol->setGeometry(Twips(2400), Twips(2040), Twips(2880), Twips(1560));
    lblColour->setGeometry(Twips(120), Twips(300), Twips(1320), Twips(720));
    lblColour->setFont(ArialFont(12, true));
    lblColour->setAlignment(Qt::AlignCenter);
    btnBGCol->setGeometry(Twips(1560), Twips(420), Twips(1200), Twips(420));
    btnTransparent->setGeometry(Twips(120), Twips(1140), Twips(2640), Twips(300));
    connect(btnBGCol, &QPushButton::clicked, this, &TextStyleDialog::btnBGCol_Click);
    connect(btnTransparent, &QCheckBox::clicked, this, &TextStyleDialog::btnTransparent_Click);
    connect(btnChangeFont, &QPushButton::clicked, this, &TextStyleDialog::btnChangeFont_Click);

    btnHelp->setGeometry(Twips(120), Twips(3780), Twips(420), Twips(420));
    btnContinue->setGeometry(Twips(4020), Twips(3780), Twips(1260), Twips(420));
    connect(btnContinue, &QPushButton::clicked, this, &TextStyleDialog::btnContinue_Click);
    CentreOnScreen(this);
}

TextStyle &TextStyleDialog::Style() const
{
    return GridTextStyle(CurrentCalendar().Grid, textBeingEdited);
}

void TextStyleDialog::SetUpFor(int updateWhat)
{
    textBeingEdited = qBound(int(TitleText), updateWhat, int(MoonText));
    const bool moon = EditingMoon();
    const QList<QWidget *> fontAndColour{lblFontName, lblFontSize, btnChangeFont, frmFont,
                                         frmBackCol,  btnBGCol,    btnTransparent};
    for (QWidget *control : fontAndColour)
        control->setEnabled(!moon);
    for (int i = 0; i < int(optPos.size()); ++i)
        optPos[i]->setEnabled(!moon || MoonCanTake(i));
    lblColour->setVisible(!moon);

    const TextStyle style = Style();
    setWindowTitle(Captions[textBeingEdited - 1]);
    int position = style.Position;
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
        position = moon ? 1 : TextStyle{}.Position;
    dialogFont = ChoiceOf(style.Font);
    textColour = style.ForeColour;
    backColour = style.BackColour;
    optPos[position - 1]->setChecked(true);
    optPos_Click(position - 1);
    if (!moon)
        RefreshSample();
}

void TextStyleDialog::RefreshSample()
{
    const QFont shown = QFontOf(dialogFont);
    const QColor text = DrawingTarget::ToColor(textColour);
    lblFontName->setText(dialogFont.name);
    lblFontName->setFont(shown);
    lblFontSize->setText(QString::number(double(dialogFont.size), 'g', 7) + QStringLiteral("pt"));
    lblFontSize->setFont(shown);
    const bool transparent = backColour == Transparent;
    const QColor back
        = transparent ? palette().color(QPalette::Window) : DrawingTarget::ToColor(backColour);
    for (QLabel *label : {lblFontName, lblFontSize})
        PaintLabel(label, text, palette().color(QPalette::Window));
    PaintLabel(lblColour, text, back);
    lblColour->setVisible(!transparent);
    btnBGCol->setEnabled(!transparent);
    btnTransparent->setChecked(transparent);
}

void TextStyleDialog::optPos_Click(int index)
{
    Style().Position = qint16(index + 1);
    Redraw();
}

void TextStyleDialog::btnTransparent_Click()
{
    backColour = btnTransparent->isChecked() ? Transparent : White;
    if (!EditingMoon())
        Style().BackColour = backColour;
    RefreshSample();
    Redraw();
}

void TextStyleDialog::btnBGCol_Click()
{
    const std::optional<qint32> chosen
        = CurrentDialogs().ChooseColour(backColour == Transparent ? White : backColour);
    if (!chosen)
        return;
    backColour = *chosen;
    if (!EditingMoon())
        Style().BackColour = backColour;
    RefreshSample();
    Redraw();
}

// The system's font dialog has no colour choice of its own, so the colour dialog follows it;
// cancelling that keeps the chosen font in the old colour.
void TextStyleDialog::btnChangeFont_Click()
{
    std::optional<FontChoice> chosen = CurrentDialogs().ChooseFont(dialogFont);
    if (!chosen)
        return;
    chosen->size = qBound(SmallestSize, chosen->size, LargestSize);
    dialogFont = *chosen;
    textColour = CurrentDialogs().ChooseColour(textColour).value_or(textColour);
    if (!EditingMoon()) {
        TextStyle &style = Style();
        style.ForeColour = textColour;
        style.Font = SpecOf(dialogFont);
    }
    RefreshSample();
    Redraw();
}

void TextStyleDialog::btnContinue_Click()
{
    close();
}
