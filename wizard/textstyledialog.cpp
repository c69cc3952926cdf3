/*
 * Maps each grid text to its style in the date grid, and runs the dialog that edits that style.
 * setUpFor picks the text, and showStyle copies its stored font, colours and position into the
 * dialog's own fields and controls. Each button handler then changes a field, writes it into the
 * calendar through a document edit, refreshes the sample and saves. For the moon phases the font
 * and colour controls are disabled, and the handlers change only the dialog's fields, never the
 * stored style.
 */
#include "wizard/textstyledialog.h"

#include "engine/drawingtarget.h"
#include "platform/helptopics.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/optionlimits.h"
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
// By GridText.
const std::array<QString, 5> Captions{
    QStringLiteral("Set up title style"),      QStringLiteral("Set up day name style"),
    QStringLiteral("Set up day number style"), QStringLiteral("Set up holiday number style"),
    QStringLiteral("Set up moon phase style"),
};

// Of the nine positions the moon can only take the corners (0-based button indexes).
bool moonCanTake(int index)
{
    // The constructor lays button i out at row i / 3 and column i % 3, so 0, 2, 6 and 8 are the
    // top-left, top-right, bottom-left and bottom-right buttons.
    return index == 0 || index == 2 || index == 6 || index == 8;
}
} // namespace

TextStyle &gridTextStyle(DateGridObject &grid, GridText text)
{
    // Shares the const overload's switch; the const is cast away only from a reference into grid,
    // which the caller holds as non-const.
    return const_cast<TextStyle &>(gridTextStyle(std::as_const(grid), text));
}

const TextStyle &gridTextStyle(const DateGridObject &grid, GridText text)
{
    // Title leaves the switch and falls to yearTitle below, as does any value outside the enum.
    switch (text) {
    case GridText::Title:
        break;
    case GridText::DayNames:
        return grid.dayNames;
    case GridText::DayNumbers:
        return grid.dayNumbers;
    case GridText::Holidays:
        return grid.holidays;
    case GridText::Moon:
        return grid.moonPhases;
    }
    return grid.yearTitle;
}

TextStyleDialog::TextStyleDialog(CalendarDocument &document, QWidget *parent)
    : DesignerDialog(document, parent)
    , m_fontFrame(named(new QGroupBox(QStringLiteral("Font"), this), QStringLiteral("frmFont")))
    , m_fontName(named(new QLabel(m_fontFrame), QStringLiteral("lblFontName")))
    , m_fontSize(named(new QLabel(m_fontFrame), QStringLiteral("lblFontSize")))
    , m_fontButton(named(new QPushButton(QStringLiteral("Font..."), m_fontFrame),
                         QStringLiteral("btnChangeFont")))
    , m_colourButton(named(new QPushButton(QStringLiteral("Colour..."), m_fontFrame),
                           QStringLiteral("btnChangeColour")))
    , m_positionFrame(
          named(new QGroupBox(QStringLiteral("Position"), this), QStringLiteral("frmPos")))
    , m_backgroundFrame(named(new QGroupBox(QStringLiteral("Background colour"), this),
                              QStringLiteral("frmBackCol")))
    , m_colourSample(
          named(new QLabel(QStringLiteral("Colour test\r\nColour test"), m_backgroundFrame),
                QStringLiteral("lblColour")))
    , m_backgroundButton(named(new QPushButton(QStringLiteral("Change..."), m_backgroundFrame),
                               QStringLiteral("btnBGCol")))
    , m_transparentBox(
          named(new QCheckBox(QStringLiteral("Transparent background"), m_backgroundFrame),
                QStringLiteral("btnTransparent")))
    , m_continueButton(addContinueButton())
    , m_helpButton(addHelpButton(HelpTopic::TextStyle))
{
    // Every size and place in this dialog is given in twips and passed through twips().
    setFixedSize(twips(5400), twips(4320));
    m_fontFrame->setGeometry(twips(120), twips(60), twips(5160), twips(1860));
    // Ends where the size line begins.
    m_fontName->setGeometry(twips(240), twips(300), twips(4680), twips(750));
    m_fontSize->setGeometry(twips(240), twips(1050), twips(2160), twips(750));
    m_fontButton->setGeometry(twips(2520), twips(1320), twips(1140), twips(420));
    m_colourButton->setGeometry(twips(3780), twips(1320), twips(1140), twips(420));

    m_positionFrame->setGeometry(twips(120), twips(2040), twips(2160), twips(1560));
    auto *positions = new QButtonGroup(this);
    for (int i = 0; i < int(m_positionButtons.size()); ++i) {
        m_positionButtons[i]
            = named(new QRadioButton(m_positionFrame), QStringLiteral("optPos%1").arg(i));
        // Three buttons to a row, 600 apart across and 360 down: button 4 sits at 960, 720 (the
        // middle), and button 8 at 1560, 1080.
        m_positionButtons[i]->setGeometry(twips(360 + i % 3 * 600), twips(360 + i / 3 * 360),
                                          twips(300), twips(300));
        // The id is the 0-based index, so idClicked hands positionClicked the same index that
        // showStyle returns.
        positions->addButton(m_positionButtons[i], i);
    }
    connect(positions, &QButtonGroup::idClicked, this, &TextStyleDialog::positionClicked);

    m_backgroundFrame->setGeometry(twips(2400), twips(2040), twips(2880), twips(1560));
    m_colourSample->setGeometry(twips(120), twips(300), twips(1320), twips(720));
    m_colourSample->setFont(arialFont(12, true));
    m_colourSample->setAlignment(Qt::AlignCenter);
    m_backgroundButton->setGeometry(twips(1560), twips(420), twips(1200), twips(420));
    m_transparentBox->setGeometry(twips(120), twips(1140), twips(2640), twips(300));
    connect(m_backgroundButton, &QPushButton::clicked, this,
            &TextStyleDialog::backgroundColourClicked);
    connect(m_transparentBox, &QCheckBox::clicked, this, &TextStyleDialog::transparentClicked);
    connect(m_fontButton, &QPushButton::clicked, this, &TextStyleDialog::changeFontClicked);
    connect(m_colourButton, &QPushButton::clicked, this, &TextStyleDialog::changeColourClicked);

    m_helpButton->setGeometry(twips(120), twips(3780), twips(420), twips(420));
    m_continueButton->setGeometry(twips(4020), twips(3780), twips(1260), twips(420));
    connect(m_continueButton, &QPushButton::clicked, this, &TextStyleDialog::continueClicked);
    fitTexts(this);
    centreOnScreen(this);
}

const TextStyle &TextStyleDialog::lineStyle() const
{
    return gridTextStyle(document().calendar().grid, m_text);
}

TextStyle &TextStyleDialog::lineStyle(Calendar &calendar) const
{
    return gridTextStyle(calendar.grid, m_text);
}

void TextStyleDialog::setUpFor(GridText text)
{
    // Set first: editingMoon and lineStyle, used by showStyle and positionClicked, both read it.
    m_text = text;
    // Opening stores the position shown, which a damaged or moon position changes.
    positionClicked(showStyle());
}

void TextStyleDialog::showDocument()
{
    showStyle();
}

int TextStyleDialog::showStyle()
{
    // The moon keeps only the corner positions; every font and colour control is disabled for it.
    const bool moon = editingMoon();
    const QList<QWidget *> fontAndColour{m_fontName,         m_fontSize,      m_fontButton,
                                         m_colourButton,     m_fontFrame,     m_backgroundFrame,
                                         m_backgroundButton, m_transparentBox};
    for (QWidget *control : fontAndColour)
        control->setEnabled(!moon);
    for (int i = 0; i < int(m_positionButtons.size()); ++i)
        m_positionButtons[i]->setEnabled(!moon || moonCanTake(i));
    m_colourSample->setVisible(!moon);

    // A copy: the dialog works on its own fields, and only the handlers write the stored style.
    const TextStyle style = lineStyle();
    setWindowTitle(Captions[size_t(m_text)]);
    int position = style.position;
    if (moon) {
        QFont large = this->font();
        large.setPointSize(16);
        m_fontName->setFont(large);
        m_fontName->setText(QStringLiteral("You can only set the position"));
        m_fontSize->setFont(large);
        m_fontSize->setText(QStringLiteral("of the moon..."));
        // Position 2 is the top-middle button, which the moon cannot take; it becomes 1, the
        // top-left corner.
        if (position == 2)
            position = 1;
    }
    // A position out of range (a damaged file) would select no button: take the new text's.
    if (position < 1 || position > 9)
        position = moon ? 1 : TextStyle{}.position;
    m_font = style.font.toChoice();
    m_textColour = style.foreColour;
    m_backColour = style.backColour;
    // setChecked emits no clicked signal, so showing a style stores nothing; setUpFor stores the
    // position itself.
    m_positionButtons[position - 1]->setChecked(true);
    if (!moon)
        refreshSample();
    // Button index, one less than the position: position 9 returns 8.
    return position - 1;
}

void TextStyleDialog::refreshSample()
{
    const QFont shown = m_font.toQFont();
    const QColor text = m_textColour.toQColor();
    m_fontName->setText(m_font.name);
    m_fontName->setFont(shown);
    // Up to seven significant digits with no trailing zeros: 10.5 shows as "10.5pt", 12 as "12pt".
    m_fontSize->setText(QString::number(double(m_font.size), 'g', 7) + QStringLiteral("pt"));
    m_fontSize->setFont(shown);
    const bool transparent = m_backColour.isNone();
    // Transparent: the sample is hidden and takes the window's colour; the name and size labels
    // always keep that colour.
    const QColor back = transparent ? palette().color(QPalette::Window) : m_backColour.toQColor();
    for (QLabel *label : {m_fontName, m_fontSize})
        paintLabel(label, text, palette().color(QPalette::Window));
    paintLabel(m_colourSample, text, back);
    m_colourSample->setVisible(!transparent);
    m_backgroundButton->setEnabled(!transparent);
    // setChecked emits no clicked, so refreshing does not call transparentClicked back.
    m_transparentBox->setChecked(transparent);
}

void TextStyleDialog::positionClicked(int index)
{
    const CalendarEdit edit = document().edit();
    // Stored 1-based: button index 4 is position 5.
    lineStyle(*edit).position = qint16(index + 1);
    saveChange();
}

void TextStyleDialog::transparentClicked()
{
    // Unticking always starts from white, the same colour the background dialog opens with when
    // transparent.
    m_backColour = m_transparentBox->isChecked() ? Colour::none() : Colour(Qt::white);
    const CalendarEdit edit = document().edit();
    // For the moon only the dialog's field changes, but the save still runs.
    if (!editingMoon())
        lineStyle(*edit).backColour = m_backColour;
    refreshSample();
    saveChange();
}

void TextStyleDialog::backgroundColourClicked()
{
    const std::optional<QColor> chosen = currentDialogs().chooseColour(
        m_backColour.isNone() ? QColor(Qt::white) : m_backColour.toQColor());
    // Cancelled: nothing is stored, redrawn or saved.
    if (!chosen)
        return;
    // Any chosen colour ends transparency: refreshSample shows the sample again and unticks the
    // box.
    m_backColour = *chosen;
    const CalendarEdit edit = document().edit();
    if (!editingMoon())
        lineStyle(*edit).backColour = m_backColour;
    refreshSample();
    saveChange();
}

// The font and the text colour each have their own dialog, so either can change alone.
void TextStyleDialog::changeFontClicked()
{
    std::optional<FontChoice> chosen = currentDialogs().chooseFont(m_font);
    if (!chosen)
        return;
    // A size outside the option limits is moved to the nearest limit before it is shown or stored.
    chosen->size
        = qBound(OptionLimits::SmallestFontSize, chosen->size, OptionLimits::LargestFontSize);
    m_font = *chosen;
    const CalendarEdit edit = document().edit();
    // The stored style keeps the font as a FontSpec, made from the dialog's choice.
    if (!editingMoon())
        lineStyle(*edit).font = FontSpec::of(m_font);
    refreshSample();
    saveChange();
}

void TextStyleDialog::changeColourClicked()
{
    const std::optional<QColor> colour = currentDialogs().chooseColour(m_textColour.toQColor());
    if (!colour)
        return;
    m_textColour = *colour;
    const CalendarEdit edit = document().edit();
    if (!editingMoon())
        lineStyle(*edit).foreColour = m_textColour;
    refreshSample();
    saveChange();
}

void TextStyleDialog::continueClicked()
{
    // Every change was stored and saved when it was made, so closing has nothing left to write.
    close();
}
