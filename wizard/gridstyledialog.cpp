/*
 * Builds and drives the date grid style dialog. The constructor creates, names and places every
 * control in twips, with the three line frames stacked FrameStep apart, and connects each control
 * to its handler. prepare fills the fixed lists and then showDocument sets every control from the
 * calendar; m_loading is held during both, so the signals the setters raise are ignored. Each
 * handler changes the calendar through document().edit(), shows again what depends on the change
 * and calls saveChange, so every choice is stored at once. gridLine maps a Line to the grid's
 * border, horizontal or vertical LineStyle.
 */
#include "wizard/gridstyledialog.h"

#include "engine/drawingtarget.h"
#include "engine/holidays.h"
#include "engine/languages.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/optionlimits.h"
#include "widgets/windowlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <utility>

namespace {

// Indexed by int(Line), so the order must follow the Line enum: border, horizontal, vertical.
const QString LineNames[] = {QStringLiteral("Grid border"), QStringLiteral("Horizontal grid lines"),
                             QStringLiteral("Vertical grid lines")};

// The pattern list in the order shown, with the pen style each entry stores; dots and dashes
// are listed the other way round from their pen style numbers.
struct PatternEntry {
    QString text;
    LinePattern pattern;
};
// An entry's position here is its row in every pattern list; patternPosition and
// linePatternClicked translate between rows and patterns.
const PatternEntry Patterns[] = {
    {QStringLiteral("Solid"), LinePattern::Solid},
    {QStringLiteral("Dot-Dot-Dot"), LinePattern::Dot},
    {QStringLiteral("Dash-Dash-Dash"), LinePattern::Dash},
    {QStringLiteral("Dash-Dot-Dash"), LinePattern::DashDot},
    {QStringLiteral("Dash-Dot-Dot-Dash"), LinePattern::DashDotDot},
};

// A pattern the table does not hold is shown as row 0, Solid.
int patternPosition(LinePattern pattern)
{
    for (int i = 0; i < int(std::size(Patterns)); ++i) {
        if (Patterns[i].pattern == pattern)
            return i;
    }
    return 0;
}
// A line's frame holds two rows: whether and in which colour it shows, then its width and
// pattern.
constexpr int FrameStep = 1440; // twips from one line's frame to the next
// The week starts in the order of their stored codes.
const QString WeekStartNames[]
    = {QStringLiteral("Monday"), QStringLiteral("Sunday"), QStringLiteral("Saturday")};
// The moon mark sizes, small first as a calendar stores them.
const QString MoonSizeNames[] = {QStringLiteral("Small"), QStringLiteral("Large")};
} // namespace

GridStyleDialog::GridStyleDialog(CalendarDocument &document, QWidget *parent)
    : DesignerDialog(document, parent)
    , m_languageFrame(
          named(new QGroupBox(QStringLiteral("Language"), this), QStringLiteral("Frame1")))
    , m_languageList(named(new QComboBox(m_languageFrame), QStringLiteral("selLang")))
    , m_layoutFrame(
          named(new QGroupBox(QStringLiteral("Layout"), this), QStringLiteral("frmLayout")))
    , m_weekStartLabel(named(new QLabel(QStringLiteral("First day of the week"), m_layoutFrame),
                             QStringLiteral("lblWeekStart")))
    , m_weekStartList(named(new QComboBox(m_layoutFrame), QStringLiteral("selWeekStart")))
    , m_compactRowsBox(
          named(new QCheckBox(QStringLiteral("Only the weeks the month needs"), m_layoutFrame),
                QStringLiteral("chkCompactRows")))
    , m_fitTextsBox(named(
          new QCheckBox(QStringLiteral("Short day names, smaller title to fit"), m_layoutFrame),
          QStringLiteral("chkFitTexts")))
    , m_weekendsBox(
          named(new QCheckBox(QStringLiteral("Saturdays and Sundays in the holiday style"),
                              m_layoutFrame),
                QStringLiteral("chkWeekends")))
    , m_marksFrame(named(new QGroupBox(QStringLiteral("Holidays and moon"), this),
                         QStringLiteral("frmMarks")))
    , m_regionLabel(named(new QLabel(QStringLiteral("Public holidays of"), m_marksFrame),
                          QStringLiteral("lblRegion")))
    , m_regionList(named(new QComboBox(m_marksFrame), QStringLiteral("selRegion")))
    , m_holidayNamesBox(
          named(new QCheckBox(QStringLiteral("Holiday names in their days"), m_marksFrame),
                QStringLiteral("chkHolidayNames")))
    , m_moonSizeLabel(named(new QLabel(QStringLiteral("Moon marks"), m_marksFrame),
                            QStringLiteral("lblMoonSize")))
    , m_moonSizeList(named(new QComboBox(m_marksFrame), QStringLiteral("selMoonSize")))
    , m_continueButton(addContinueButton())
    , m_helpButton(addHelpButton(HelpTopic::GridStyle))
{
    setWindowTitle(QStringLiteral("Set date grid options"));
    // All sizes are twips converted to pixels; the window cannot be resized, so every control's
    // place below is fixed.
    setFixedSize(twips(5040), twips(8820));
    for (const Line line : Lines) {
        const int k = int(line);
        LineControls &c = controlsOf(line);
        const QString n = QString::number(k);
        c.frame = named(new QGroupBox(LineNames[k], this), QStringLiteral("frmObj") + n);
        c.hideBox = named(new QCheckBox(QStringLiteral("Do not display"), c.frame),
                          QStringLiteral("chkObjHide") + n);
        c.colourLabel = named(new QLabel(QStringLiteral("Colour"), c.frame),
                              QStringLiteral("lblObjColour") + n);
        c.colourSample = named(new QLabel(c.frame), QStringLiteral("lblObjColExa") + n);
        c.colourButton = named(new QPushButton(QStringLiteral("Change..."), c.frame),
                               QStringLiteral("btnObjCol") + n);
        c.widthLabel = named(new QLabel(QStringLiteral("Width"), c.frame),
                             QStringLiteral("lblObjWidth") + n);
        c.widthList = named(new QComboBox(c.frame), QStringLiteral("selObjWidth") + n);
        c.patternLabel = named(new QLabel(QStringLiteral("Pattern"), c.frame),
                               QStringLiteral("lblObjPattern") + n);
        c.patternList = named(new QComboBox(c.frame), QStringLiteral("selObjPattern") + n);

        // Frame tops are 60 + k × 1440: the border's frame at 60, the horizontal lines' at 1500
        // and the vertical lines' at 2940, each 1320 high, leaving 120 twips between frames.
        c.frame->setGeometry(twips(120), twips(60 + k * FrameStep), twips(4800), twips(1320));
        c.hideBox->setGeometry(twips(240), twips(360), twips(1800), twips(300));
        c.colourLabel->setGeometry(twips(2100), twips(390), twips(600), twips(255));
        c.colourSample->setGeometry(twips(2700), twips(330), twips(1080), twips(330));
        c.colourSample->setFrameShape(QFrame::Box);
        c.colourSample->setAlignment(Qt::AlignCenter);
        c.colourButton->setGeometry(twips(3900), twips(300), twips(780), twips(390));
        // The button keeps its right edge; a wider caption takes room from the colour sample.
        const int buttonWidth = buttonWidthForText(c.colourButton);
        c.colourButton->setGeometry(twips(4680) - buttonWidth, twips(300), buttonWidth, twips(390));
        // The sample stretches to 120 twips short of the button: with the button at its 780-twip
        // width it starts at 3900, so the sample is 3900 − 120 − 2700 = 1080 wide.
        c.colourSample->resize(c.colourButton->x() - twips(120) - c.colourSample->x(),
                               c.colourSample->height());
        c.widthLabel->setGeometry(twips(240), twips(870), twips(600), twips(255));
        c.widthList->setGeometry(twips(840), twips(840), twips(720), twips(315));
        c.patternLabel->setGeometry(twips(1680), twips(870), twips(720), twips(255));
        c.patternList->setGeometry(twips(2400), twips(840), twips(2160), twips(315));

        // Each lambda captures its line, so one handler serves all three frames.
        connect(c.hideBox, &QCheckBox::clicked, this, [this, line] { hideObjectClicked(line); });
        connect(c.colourButton, &QPushButton::clicked, this,
                [this, line] { objectColourClicked(line); });
        connect(c.widthList, &QComboBox::activated, this, [this, line] { lineWidthClicked(line); });
        connect(c.patternList, &QComboBox::activated, this,
                [this, line] { linePatternClicked(line); });
    }
    // Starts just below the last line frame, which ends at 2940 + 1320 = 4260.
    m_languageFrame->setGeometry(twips(120), twips(4380), twips(4800), twips(780));
    m_languageList->setGeometry(twips(240), twips(330), twips(3000), twips(315));
    connect(m_languageList, &QComboBox::activated, this, &GridStyleDialog::languageClicked);

    m_layoutFrame->setGeometry(twips(120), twips(5220), twips(4800), twips(1560));
    m_weekStartLabel->setGeometry(twips(240), twips(360), twips(2100), twips(255));
    m_weekStartList->setGeometry(twips(2400), twips(330), twips(2160), twips(315));
    m_compactRowsBox->setGeometry(twips(240), twips(690), twips(4440), twips(270));
    m_fitTextsBox->setGeometry(twips(240), twips(960), twips(4440), twips(270));
    m_weekendsBox->setGeometry(twips(240), twips(1230), twips(4440), twips(270));
    connect(m_weekStartList, &QComboBox::activated, this, &GridStyleDialog::weekStartClicked);
    connect(m_compactRowsBox, &QCheckBox::clicked, this, &GridStyleDialog::compactRowsClicked);
    connect(m_fitTextsBox, &QCheckBox::clicked, this, &GridStyleDialog::fitTextsClicked);
    connect(m_weekendsBox, &QCheckBox::clicked, this, &GridStyleDialog::weekendsClicked);

    m_marksFrame->setGeometry(twips(120), twips(6840), twips(4800), twips(1380));
    m_regionLabel->setGeometry(twips(240), twips(360), twips(2100), twips(255));
    m_regionList->setGeometry(twips(2400), twips(330), twips(2160), twips(315));
    m_holidayNamesBox->setGeometry(twips(240), twips(690), twips(4440), twips(270));
    m_moonSizeLabel->setGeometry(twips(240), twips(990), twips(2100), twips(255));
    m_moonSizeList->setGeometry(twips(2400), twips(960), twips(2160), twips(315));
    connect(m_regionList, &QComboBox::activated, this, &GridStyleDialog::holidayRegionClicked);
    connect(m_holidayNamesBox, &QCheckBox::clicked, this, &GridStyleDialog::holidayNamesClicked);
    connect(m_moonSizeList, &QComboBox::activated, this, &GridStyleDialog::moonSizeClicked);

    m_helpButton->setGeometry(twips(120), twips(8280), twips(420), twips(420));
    m_continueButton->setGeometry(twips(3660), twips(8280), twips(1260), twips(420));
    connect(m_continueButton, &QPushButton::clicked, this, &GridStyleDialog::continueClicked);
    fitTexts(this);
    centreOnScreen(this);
}

const LineStyle &GridStyleDialog::lineStyle(Line line) const
{
    return gridLine(document().calendar().grid, line);
}

LineStyle &GridStyleDialog::gridLine(DateGridObject &grid, Line line)
{
    // The switch lives in the const overload; casting the constness away is sound because the grid
    // passed here is itself non-const.
    return const_cast<LineStyle &>(gridLine(std::as_const(grid), line));
}

const LineStyle &GridStyleDialog::gridLine(const DateGridObject &grid, Line line)
{
    // Border leaves the switch to share the final return, so any value outside the enum also gives
    // the border line.
    switch (line) {
    case Line::Border:
        break;
    case Line::Horizontal:
        return grid.horizontalLines;
    case Line::Vertical:
        return grid.verticalLines;
    }
    return grid.borderLine;
}

void GridStyleDialog::prepare()
{
    // Held across both calls so neither filling nor setting the lists reaches a handler;
    // showDocument's own guard restores true, not false, when called from here.
    const QScopedValueRollback<bool> guard(m_loading, true);
    fillGridLists();
    showDocument();
}

void GridStyleDialog::showDocument()
{
    const QScopedValueRollback<bool> guard(m_loading, true);
    showLineColours();
    showLineWidths();
    showChoices();
}

void GridStyleDialog::fillGridLists()
{
    // Rows 0 to WidestLine − 1 hold widths 1 to WidestLine, so a width's row is always width − 1.
    for (LineControls &c : m_lines) {
        c.widthList->clear();
        for (int width = 1; width <= OptionLimits::WidestLine; ++width)
            c.widthList->addItem(QString::number(width));
        c.patternList->clear();
        for (const PatternEntry &entry : Patterns)
            c.patternList->addItem(entry.text);
    }
    m_languageList->clear();
    for (qint16 language = 1; language <= languageCount(); ++language)
        m_languageList->addItem(languageName(language));
    m_weekStartList->clear();
    for (const QString &day : WeekStartNames)
        m_weekStartList->addItem(day);
    m_regionList->clear();
    // Each entry carries its region code as item data, "None" carrying 0, so findData and
    // currentData work on codes rather than rows.
    m_regionList->addItem(QStringLiteral("None"), 0);
    for (const HolidayRegion &region : HolidayRules::builtIn().regions()) {
        m_regionList->addItem(region.name, region.code);
        // A first year of INT_MIN marks a region without a year range, and that region gets no
        // tooltip.
        if (region.firstYear != INT_MIN)
            m_regionList->setItemData(m_regionList->count() - 1,
                                      QStringLiteral("Holidays of the years %1 to %2")
                                          .arg(region.firstYear)
                                          .arg(region.lastYear),
                                      Qt::ToolTipRole);
    }
    m_moonSizeList->clear();
    for (const QString &size : MoonSizeNames)
        m_moonSizeList->addItem(size);
}

void GridStyleDialog::showChoices()
{
    const GridChoices &choices = document().calendar().grid.choices;
    const int weekStart = int(choices.weekStart);
    // A stored code beyond the three names selects no row rather than a wrong day.
    m_weekStartList->setCurrentIndex(weekStart < int(std::size(WeekStartNames)) ? weekStart : -1);
    m_compactRowsBox->setChecked(choices.compactRows);
    m_fitTextsBox->setChecked(choices.fitTexts);
    m_weekendsBox->setChecked(choices.markWeekends);
    // A region this program has no rules for selects nothing and is kept until one is chosen.
    m_regionList->setCurrentIndex(m_regionList->findData(choices.holidayRegion));
    m_holidayNamesBox->setChecked(choices.holidayNames);
    // Row 0 is Small and row 1 Large, following MoonSizeNames.
    m_moonSizeList->setCurrentIndex(choices.largeMoon ? 1 : 0);
}

void GridStyleDialog::showLineColours()
{
    // Definitions from before line styles existed have a border of width 0.
    const bool neverStyled = lineStyle(Line::Border).width == 0;
    for (const Line line : Lines) {
        const LineControls &c = controlsOf(line);
        // A line counts as hidden when its colour is none; hiding disables every other control of
        // its frame.
        const bool hidden = lineStyle(line).colour.isNone();
        c.hideBox->setChecked(hidden);
        const QList<QWidget *> lineControls{c.colourLabel, c.colourSample, c.colourButton,
                                            c.widthLabel,  c.widthList,    c.patternLabel,
                                            c.patternList};
        for (QWidget *control : lineControls)
            control->setEnabled(!hidden);
        const QColor window = palette().color(QPalette::Window);
        if (hidden) {
            c.colourSample->setText(QStringLiteral("(not shown)"));
            paintLabel(c.colourSample, palette().color(QPalette::WindowText), window);
            continue;
        }
        c.colourSample->clear();
        // For a calendar never styled, the sample takes the disabled text colour in place of the
        // stored colour.
        paintLabel(c.colourSample, palette().color(QPalette::WindowText),
                   neverStyled ? palette().color(QPalette::Disabled, QPalette::WindowText)
                               : lineStyle(line).colour.toQColor());
    }
}

void GridStyleDialog::showLineWidths()
{
    for (const Line line : Lines) {
        const LineControls &c = controlsOf(line);
        const LineStyle &style = lineStyle(line);
        const int defaultWidth = line == Line::Border ? 2 : 1;
        // Width 0 shows the default of 2 for the border and 1 for the other lines; a stored width
        // of 3 selects row 2.
        c.widthList->setCurrentIndex((style.width == 0 ? defaultWidth : style.width) - 1);
        c.patternList->setEnabled(true);
        c.patternList->setCurrentIndex(patternPosition(style.pattern));
        // The drawing keeps a pattern only on lines one pixel wide.
        if (style.width != 1) {
            if (style.pattern != LinePattern::Solid)
                gridLine(document().edit()->grid, line).pattern = LinePattern::Solid;
            // The list shows Solid and stays locked until the width is 1 again, when the
            // setEnabled(true) above frees it.
            c.patternList->setCurrentIndex(0);
            c.patternList->setEnabled(false);
        }
    }
    // The language is found by its name among the trimmed item texts; a name not in the list
    // selects no row.
    const QString language = languageName(document().calendar().grid.language);
    int found = -1;
    for (int i = 0; i < m_languageList->count() && found < 0; ++i) {
        if (m_languageList->itemText(i).trimmed() == language)
            found = i;
    }
    m_languageList->setCurrentIndex(found);
}

void GridStyleDialog::hideObjectClicked(Line line)
{
    if (m_loading)
        return;
    const CalendarEdit edit = document().edit();
    Colour &colour = gridLine(edit->grid, line).colour;
    // Shown again, the line gets back the colour it had; black when it was hidden to begin with.
    std::optional<Colour> &kept = m_coloursWhileHidden[size_t(line)];
    // Hiding a red line keeps red and sets none; showing it again restores red and forgets it. A
    // line that was already hidden when the dialog opened has nothing kept and comes back black.
    if (controlsOf(line).hideBox->isChecked()) {
        if (!colour.isNone())
            kept = colour;
        colour = Colour::none();
    } else {
        colour = kept.value_or(Colour(Qt::black));
        kept.reset();
    }
    showLineColours();
    saveChange();
}

void GridStyleDialog::objectColourClicked(Line line)
{
    if (m_loading)
        return;
    const Colour colour = lineStyle(line).colour;
    const std::optional<QColor> chosen
        = currentDialogs().chooseColour(colour.isNone() ? QColor(Qt::black) : colour.toQColor());
    if (!chosen)
        return;
    const CalendarEdit edit = document().edit();
    gridLine(edit->grid, line).colour = *chosen;
    showLineColours();
    saveChange();
}

void GridStyleDialog::lineWidthClicked(Line line)
{
    // The reverse of the filling: row + 1 is the width.
    const int width = controlsOf(line).widthList->currentIndex() + 1;
    storeListChoice(
        [line, width](Calendar &calendar) { gridLine(calendar.grid, line).width = width; });
}

void GridStyleDialog::linePatternClicked(Line line)
{
    const int position = controlsOf(line).patternList->currentIndex();
    // qBound turns no selection (−1) or a row past the table into a valid entry, so −1 stores
    // Solid.
    const LinePattern pattern = Patterns[qBound(0, position, int(std::size(Patterns)) - 1)].pattern;
    storeListChoice(
        [line, pattern](Calendar &calendar) { gridLine(calendar.grid, line).pattern = pattern; });
}

void GridStyleDialog::storeListChoice(const std::function<void(Calendar &)> &store)
{
    if (m_loading)
        return;
    // Guarded because showLineWidths sets the lists' rows again and may reset the pattern, which
    // must not start another store.
    const QScopedValueRollback<bool> guard(m_loading, true);
    const CalendarEdit edit = document().edit();
    store(*edit);
    // Shown again at once, so a width other than 1 resets and locks the pattern list straight
    // after the choice.
    showLineWidths();
    saveChange();
}

void GridStyleDialog::languageClicked()
{
    if (m_loading)
        return;
    const CalendarEdit edit = document().edit();
    // The language is stored as its number, found from the selected name.
    edit->grid.language = languageIndex(m_languageList->currentText().trimmed());
    saveChange();
}

void GridStyleDialog::weekStartClicked()
{
    // The row is stored directly as the week start code, which holds because WeekStartNames
    // follows the codes' order.
    const auto weekStart = WeekStart(m_weekStartList->currentIndex());
    storeChoice([weekStart](GridChoices &choices) { choices.weekStart = weekStart; });
}

void GridStyleDialog::compactRowsClicked()
{
    const bool on = m_compactRowsBox->isChecked();
    storeChoice([on](GridChoices &choices) { choices.compactRows = on; });
}

void GridStyleDialog::fitTextsClicked()
{
    const bool on = m_fitTextsBox->isChecked();
    storeChoice([on](GridChoices &choices) { choices.fitTexts = on; });
}

void GridStyleDialog::weekendsClicked()
{
    const bool on = m_weekendsBox->isChecked();
    storeChoice([on](GridChoices &choices) { choices.markWeekends = on; });
}

void GridStyleDialog::holidayRegionClicked()
{
    // The item data is the region code, so "None" stores 0.
    const auto region = qint16(m_regionList->currentData().toInt());
    storeChoice([region](GridChoices &choices) { choices.holidayRegion = region; });
}

void GridStyleDialog::holidayNamesClicked()
{
    const bool on = m_holidayNamesBox->isChecked();
    storeChoice([on](GridChoices &choices) { choices.holidayNames = on; });
}

void GridStyleDialog::moonSizeClicked()
{
    // Any row other than 1, including no selection, stores small marks.
    const bool large = m_moonSizeList->currentIndex() == 1;
    storeChoice([large](GridChoices &choices) { choices.largeMoon = large; });
}

void GridStyleDialog::storeChoice(const std::function<void(GridChoices &)> &store)
{
    if (m_loading)
        return;
    // Unlike storeListChoice, nothing is shown again, since each layout choice changes only its
    // own control.
    const CalendarEdit edit = document().edit();
    store(edit->grid.choices);
    saveChange();
}

void GridStyleDialog::continueClicked()
{
    // Hidden before the last save and closed after it, so the dialog is off screen while saving
    // runs.
    hide();
    saveChange();
    close();
}
