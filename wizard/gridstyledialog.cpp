#include "wizard/gridstyledialog.h"

#include "engine/drawingtarget.h"
#include "engine/holidays.h"
#include "engine/languages.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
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
constexpr int WidestLine = 10;

const QString LineNames[] = {QStringLiteral("Grid border"), QStringLiteral("Horizontal grid lines"),
                             QStringLiteral("Vertical grid lines")};

// The pattern list in the order shown, with the pen style each entry stores; dots and dashes
// are listed the other way round from their pen style numbers.
struct PatternEntry {
    QString text;
    LinePattern pattern;
};
const PatternEntry Patterns[] = {
    {QStringLiteral("Solid"), LinePattern::Solid},
    {QStringLiteral("Dot-Dot-Dot"), LinePattern::Dot},
    {QStringLiteral("Dash-Dash-Dash"), LinePattern::Dash},
    {QStringLiteral("Dash-Dot-Dash"), LinePattern::DashDot},
    {QStringLiteral("Dash-Dot-Dot-Dash"), LinePattern::DashDotDot},
};

int patternPosition(LinePattern pattern)
{
    for (int i = 0; i < int(std::size(Patterns)); ++i) {
        if (Patterns[i].pattern == pattern)
            return i;
    }
    return 0;
}
// The week starts in the order of their stored codes.
const QString WeekStartNames[]
    = {QStringLiteral("Monday"), QStringLiteral("Sunday"), QStringLiteral("Saturday")};
// The moon mark sizes, small first as a calendar stores them.
const QString MoonSizeNames[] = {QStringLiteral("Small"), QStringLiteral("Large")};
} // namespace

GridStyleDialog::GridStyleDialog(CalendarDocument &document, QWidget *parent)
    : DesignerDialog(document, parent)
    , frame1(named(new QGroupBox(QStringLiteral("Language"), this), QStringLiteral("Frame1")))
    , selLang(named(new QComboBox(frame1), QStringLiteral("selLang")))
    , frmLayout(named(new QGroupBox(QStringLiteral("Layout"), this), QStringLiteral("frmLayout")))
    , lblWeekStart(named(new QLabel(QStringLiteral("First day of the week"), frmLayout),
                         QStringLiteral("lblWeekStart")))
    , selWeekStart(named(new QComboBox(frmLayout), QStringLiteral("selWeekStart")))
    , chkCompactRows(
          named(new QCheckBox(QStringLiteral("Only the weeks the month needs"), frmLayout),
                QStringLiteral("chkCompactRows")))
    , chkFitTexts(
          named(new QCheckBox(QStringLiteral("Short day names, smaller title to fit"), frmLayout),
                QStringLiteral("chkFitTexts")))
    , chkWeekends(named(
          new QCheckBox(QStringLiteral("Saturdays and Sundays in the holiday style"), frmLayout),
          QStringLiteral("chkWeekends")))
    , frmMarks(named(new QGroupBox(QStringLiteral("Holidays and moon"), this),
                     QStringLiteral("frmMarks")))
    , lblRegion(named(new QLabel(QStringLiteral("Public holidays of"), frmMarks),
                      QStringLiteral("lblRegion")))
    , selRegion(named(new QComboBox(frmMarks), QStringLiteral("selRegion")))
    , chkHolidayNames(named(new QCheckBox(QStringLiteral("Holiday names in their days"), frmMarks),
                            QStringLiteral("chkHolidayNames")))
    , lblMoonSize(
          named(new QLabel(QStringLiteral("Moon marks"), frmMarks), QStringLiteral("lblMoonSize")))
    , selMoonSize(named(new QComboBox(frmMarks), QStringLiteral("selMoonSize")))
    , btnContinue(addContinueButton())
    , btnHelp(addHelpButton(HelpTopic::GridStyle))
{
    setWindowTitle(QStringLiteral("Set date grid options"));
    setFixedSize(twips(5040), twips(7380));
    for (int k = 0; k < LineCount; ++k) {
        LineControls &c = lines[k];
        const QString n = QString::number(k);
        c.frmObj = named(new QGroupBox(LineNames[k], this), QStringLiteral("frmObj") + n);
        c.chkObjHide = named(new QCheckBox(QStringLiteral("Do not display"), c.frmObj),
                             QStringLiteral("chkObjHide") + n);
        c.lblObjColour = named(new QLabel(QStringLiteral("Colour"), c.frmObj),
                               QStringLiteral("lblObjColour") + n);
        c.lblObjColExa = named(new QLabel(c.frmObj), QStringLiteral("lblObjColExa") + n);
        c.btnObjCol = named(new QPushButton(QStringLiteral("Change..."), c.frmObj),
                            QStringLiteral("btnObjCol") + n);
        c.lblObjWidth = named(new QLabel(QStringLiteral("Width"), c.frmObj),
                              QStringLiteral("lblObjWidth") + n);
        c.selObjWidth = named(new QComboBox(c.frmObj), QStringLiteral("selObjWidth") + n);
        c.lblObjPattern = named(new QLabel(QStringLiteral("Pattern"), c.frmObj),
                                QStringLiteral("lblObjPattern") + n);
        c.selObjPattern = named(new QComboBox(c.frmObj), QStringLiteral("selObjPattern") + n);

        c.frmObj->setGeometry(twips(120), twips(60 + k * 960), twips(4800), twips(900));
        c.chkObjHide->setGeometry(twips(240), twips(360), twips(1800), twips(300));
        c.lblObjColour->setGeometry(twips(2100), twips(390), twips(600), twips(255));
        c.lblObjColExa->setGeometry(twips(2700), twips(330), twips(1080), twips(330));
        c.lblObjColExa->setFrameShape(QFrame::Box);
        c.lblObjColExa->setAlignment(Qt::AlignCenter);
        c.btnObjCol->setGeometry(twips(3900), twips(300), twips(780), twips(390));
        // The button keeps its right edge; a wider caption takes room from the colour sample.
        const int buttonWidth = buttonWidthForText(c.btnObjCol);
        c.btnObjCol->setGeometry(twips(4680) - buttonWidth, twips(300), buttonWidth, twips(390));
        c.lblObjColExa->resize(c.btnObjCol->x() - twips(120) - c.lblObjColExa->x(),
                               c.lblObjColExa->height());
        // Width and pattern lie below the frame's visible area: the user does not reach them.
        c.lblObjWidth->setGeometry(twips(240), twips(1200), twips(600), twips(255));
        c.selObjWidth->setGeometry(twips(840), twips(1170), twips(720), twips(315));
        c.lblObjPattern->setGeometry(twips(1680), twips(1200), twips(720), twips(255));
        c.selObjPattern->setGeometry(twips(2400), twips(1170), twips(2160), twips(315));

        connect(c.chkObjHide, &QCheckBox::clicked, this, [this, k] { hideObjectClicked(k); });
        connect(c.btnObjCol, &QPushButton::clicked, this, [this, k] { objectColourClicked(k); });
        connect(c.selObjWidth, &QComboBox::activated, this, [this, k] { lineWidthClicked(k); });
        connect(c.selObjPattern, &QComboBox::activated, this, [this, k] { linePatternClicked(k); });
    }
    frame1->setGeometry(twips(120), twips(2940), twips(4800), twips(780));
    selLang->setGeometry(twips(240), twips(330), twips(3000), twips(315));
    connect(selLang, &QComboBox::activated, this, &GridStyleDialog::languageClicked);

    frmLayout->setGeometry(twips(120), twips(3780), twips(4800), twips(1560));
    lblWeekStart->setGeometry(twips(240), twips(360), twips(2100), twips(255));
    selWeekStart->setGeometry(twips(2400), twips(330), twips(2160), twips(315));
    chkCompactRows->setGeometry(twips(240), twips(690), twips(4440), twips(270));
    chkFitTexts->setGeometry(twips(240), twips(960), twips(4440), twips(270));
    chkWeekends->setGeometry(twips(240), twips(1230), twips(4440), twips(270));
    connect(selWeekStart, &QComboBox::activated, this, &GridStyleDialog::weekStartClicked);
    connect(chkCompactRows, &QCheckBox::clicked, this, &GridStyleDialog::compactRowsClicked);
    connect(chkFitTexts, &QCheckBox::clicked, this, &GridStyleDialog::fitTextsClicked);
    connect(chkWeekends, &QCheckBox::clicked, this, &GridStyleDialog::weekendsClicked);

    frmMarks->setGeometry(twips(120), twips(5400), twips(4800), twips(1380));
    lblRegion->setGeometry(twips(240), twips(360), twips(2100), twips(255));
    selRegion->setGeometry(twips(2400), twips(330), twips(2160), twips(315));
    chkHolidayNames->setGeometry(twips(240), twips(690), twips(4440), twips(270));
    lblMoonSize->setGeometry(twips(240), twips(990), twips(2100), twips(255));
    selMoonSize->setGeometry(twips(2400), twips(960), twips(2160), twips(315));
    connect(selRegion, &QComboBox::activated, this, &GridStyleDialog::holidayRegionClicked);
    connect(chkHolidayNames, &QCheckBox::clicked, this, &GridStyleDialog::holidayNamesClicked);
    connect(selMoonSize, &QComboBox::activated, this, &GridStyleDialog::moonSizeClicked);

    btnHelp->setGeometry(twips(120), twips(6840), twips(420), twips(420));
    btnContinue->setGeometry(twips(3660), twips(6840), twips(1260), twips(420));
    connect(btnContinue, &QPushButton::clicked, this, &GridStyleDialog::continueClicked);
    fitTexts(this);
    centreOnScreen(this);
}

const LineStyle &GridStyleDialog::lineStyle(int line) const
{
    return gridLine(document().calendar().grid, line);
}

LineStyle &GridStyleDialog::gridLine(DateGridObject &grid, int line)
{
    return const_cast<LineStyle &>(gridLine(std::as_const(grid), line));
}

const LineStyle &GridStyleDialog::gridLine(const DateGridObject &grid, int line)
{
    switch (line) {
    case Horizontal:
        return grid.horizontalLines;
    case Vertical:
        return grid.verticalLines;
    default:
        return grid.borderLine;
    }
}

void GridStyleDialog::prepare()
{
    const QScopedValueRollback<bool> guard(loading, true);
    fillGridLists();
    showDocument();
}

void GridStyleDialog::showDocument()
{
    const QScopedValueRollback<bool> guard(loading, true);
    showLineColours();
    showLineWidths();
    showChoices();
}

void GridStyleDialog::fillGridLists()
{
    for (LineControls &c : lines) {
        c.selObjWidth->clear();
        for (int width = 1; width <= WidestLine; ++width)
            c.selObjWidth->addItem(QString::number(width));
        c.selObjPattern->clear();
        for (const PatternEntry &entry : Patterns)
            c.selObjPattern->addItem(entry.text);
    }
    selLang->clear();
    for (qint16 language = 1; language <= languageCount(); ++language)
        selLang->addItem(languageName(language));
    selWeekStart->clear();
    for (const QString &day : WeekStartNames)
        selWeekStart->addItem(day);
    selRegion->clear();
    selRegion->addItem(QStringLiteral("None"), 0);
    for (const HolidayRegion &region : HolidayRules::builtIn().regions())
        selRegion->addItem(region.name, region.code);
    selMoonSize->clear();
    for (const QString &size : MoonSizeNames)
        selMoonSize->addItem(size);
}

void GridStyleDialog::showChoices()
{
    const GridChoices &choices = document().calendar().grid.choices;
    const int weekStart = int(choices.weekStart);
    selWeekStart->setCurrentIndex(weekStart < int(std::size(WeekStartNames)) ? weekStart : -1);
    chkCompactRows->setChecked(choices.compactRows);
    chkFitTexts->setChecked(choices.fitTexts);
    chkWeekends->setChecked(choices.markWeekends);
    // A region this program has no rules for selects nothing and is kept until one is chosen.
    selRegion->setCurrentIndex(selRegion->findData(choices.holidayRegion));
    chkHolidayNames->setChecked(choices.holidayNames);
    selMoonSize->setCurrentIndex(choices.largeMoon ? 1 : 0);
}

void GridStyleDialog::showLineColours()
{
    // Definitions from before line styles existed have a border of width 0.
    const bool neverStyled = lineStyle(Border).width == 0;
    for (int k = 0; k < LineCount; ++k) {
        const LineControls &c = lines[k];
        const bool hidden = lineStyle(k).colour.isNone();
        c.chkObjHide->setChecked(hidden);
        const QList<QWidget *> lineControls{c.lblObjColour, c.lblObjColExa, c.btnObjCol,
                                            c.lblObjWidth,  c.selObjWidth,  c.lblObjPattern,
                                            c.selObjPattern};
        for (QWidget *control : lineControls)
            control->setEnabled(!hidden);
        const QColor window = palette().color(QPalette::Window);
        if (hidden) {
            c.lblObjColExa->setText(QStringLiteral("(not shown)"));
            paintLabel(c.lblObjColExa, palette().color(QPalette::WindowText), window);
            continue;
        }
        c.lblObjColExa->clear();
        paintLabel(c.lblObjColExa, palette().color(QPalette::WindowText),
                   neverStyled ? palette().color(QPalette::Disabled, QPalette::WindowText)
                               : lineStyle(k).colour.toQColor());
    }
}

void GridStyleDialog::showLineWidths()
{
    for (int k = 0; k < LineCount; ++k) {
        const LineControls &c = lines[k];
        const LineStyle &style = lineStyle(k);
        const int defaultWidth = k == Border ? 2 : 1;
        c.selObjWidth->setCurrentIndex((style.width == 0 ? defaultWidth : style.width) - 1);
        c.selObjPattern->setEnabled(true);
        c.selObjPattern->setCurrentIndex(patternPosition(style.pattern));
        // The drawing keeps a pattern only on lines one pixel wide.
        if (style.width != 1) {
            if (style.pattern != LinePattern::Solid)
                gridLine(document().edit()->grid, k).pattern = LinePattern::Solid;
            c.selObjPattern->setCurrentIndex(0);
            c.selObjPattern->setEnabled(false);
        }
    }
    const QString language = languageName(document().calendar().grid.language);
    int found = -1;
    for (int i = 0; i < selLang->count() && found < 0; ++i) {
        if (selLang->itemText(i).trimmed() == language)
            found = i;
    }
    selLang->setCurrentIndex(found);
}

void GridStyleDialog::hideObjectClicked(int line)
{
    if (loading)
        return;
    const CalendarEdit edit = document().edit();
    gridLine(edit->grid, line).colour
        = lines[line].chkObjHide->isChecked() ? Colour::none() : Colour(Qt::black);
    showLineColours();
    saveChange();
}

void GridStyleDialog::objectColourClicked(int line)
{
    if (loading)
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

void GridStyleDialog::lineWidthClicked(int line)
{
    const int width = lines[line].selObjWidth->currentIndex() + 1;
    storeListChoice(
        [line, width](Calendar &calendar) { gridLine(calendar.grid, line).width = width; });
}

void GridStyleDialog::linePatternClicked(int line)
{
    const int position = lines[line].selObjPattern->currentIndex();
    const LinePattern pattern = Patterns[qBound(0, position, int(std::size(Patterns)) - 1)].pattern;
    storeListChoice(
        [line, pattern](Calendar &calendar) { gridLine(calendar.grid, line).pattern = pattern; });
}

void GridStyleDialog::storeListChoice(const std::function<void(Calendar &)> &store)
{
    if (loading)
        return;
    const QScopedValueRollback<bool> guard(loading, true);
    const CalendarEdit edit = document().edit();
    store(*edit);
    showLineWidths();
    saveChange();
}

void GridStyleDialog::languageClicked()
{
    if (loading)
        return;
    const CalendarEdit edit = document().edit();
    edit->grid.language = languageIndex(selLang->currentText().trimmed());
    saveChange();
}

void GridStyleDialog::weekStartClicked()
{
    const auto weekStart = WeekStart(selWeekStart->currentIndex());
    storeChoice([weekStart](GridChoices &choices) { choices.weekStart = weekStart; });
}

void GridStyleDialog::compactRowsClicked()
{
    const bool on = chkCompactRows->isChecked();
    storeChoice([on](GridChoices &choices) { choices.compactRows = on; });
}

void GridStyleDialog::fitTextsClicked()
{
    const bool on = chkFitTexts->isChecked();
    storeChoice([on](GridChoices &choices) { choices.fitTexts = on; });
}

void GridStyleDialog::weekendsClicked()
{
    const bool on = chkWeekends->isChecked();
    storeChoice([on](GridChoices &choices) { choices.markWeekends = on; });
}

void GridStyleDialog::holidayRegionClicked()
{
    const auto region = qint16(selRegion->currentData().toInt());
    storeChoice([region](GridChoices &choices) { choices.holidayRegion = region; });
}

void GridStyleDialog::holidayNamesClicked()
{
    const bool on = chkHolidayNames->isChecked();
    storeChoice([on](GridChoices &choices) { choices.holidayNames = on; });
}

void GridStyleDialog::moonSizeClicked()
{
    const bool large = selMoonSize->currentIndex() == 1;
    storeChoice([large](GridChoices &choices) { choices.largeMoon = large; });
}

void GridStyleDialog::storeChoice(const std::function<void(GridChoices &)> &store)
{
    if (loading)
        return;
    const CalendarEdit edit = document().edit();
    store(edit->grid.choices);
    saveChange();
}

void GridStyleDialog::continueClicked()
{
    hide();
    saveChange();
    close();
}
