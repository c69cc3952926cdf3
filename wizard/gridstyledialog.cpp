#include "wizard/gridstyledialog.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/helptopics.h"
#include "widgets/windowlayout.h"
#include "engine/dategrid.h"
#include "engine/drawingtarget.h"
#include "engine/languages.h"
#include "store/caldef.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {
constexpr qint32 Black = 0;
constexpr qint32 Hidden = -1;
constexpr int WidestLine = 10;

const QString LineNames[] = {QStringLiteral("Grid border"), QStringLiteral("Horizontal grid lines"),
                             QStringLiteral("Vertical grid lines")};

// The pattern list in the order shown, with the pen style each entry stores; dots and dashes
// are listed the other way round from their pen style numbers.
struct PatternEntry {
    QString text;
    qint16 pattern;
};
const PatternEntry Patterns[] = {
    {QStringLiteral("Solid"), 0},
    {QStringLiteral("Dot-Dot-Dot"), 2},
    {QStringLiteral("Dash-Dash-Dash"), 1},
    {QStringLiteral("Dash-Dot-Dash"), 3},
    {QStringLiteral("Dash-Dot-Dot-Dash"), 4},
};

int PatternPosition(qint16 pattern)
{
    for (int i = 0; i < int(std::size(Patterns)); ++i) {
        if (Patterns[i].pattern == pattern)
            return i;
    }
    return 0;
}
} // namespace

GridStyleDialog::GridStyleDialog(std::function<void()> redraw, QWidget *parent)
    : DesignerDialog(std::move(redraw), parent)
    , Frame1(Named(new QGroupBox(QStringLiteral("Language"), this), QStringLiteral("Frame1")))
    , selLang(Named(new QComboBox(Frame1), QStringLiteral("selLang")))
    , btnContinue(AddContinueButton())
    , btnHelp(AddHelpButton(HelpTopic::GridStyle))
{
    setWindowTitle(QStringLiteral("Set date grid options"));
    setFixedSize(Twips(5040), Twips(4440));
    for (int k = 0; k < LineCount; ++k) {
        LineControls &c = lines[k];
        const QString n = QString::number(k);
        c.frmObj = Named(new QGroupBox(LineNames[k], this), QStringLiteral("frmObj") + n);
        c.chkObjHide = Named(new QCheckBox(QStringLiteral("Do not display"), c.frmObj),
                             QStringLiteral("chkObjHide") + n);
        c.lblObjColour = Named(new QLabel(QStringLiteral("Colour"), c.frmObj),
                               QStringLiteral("lblObjColour") + n);
        c.lblObjColExa = Named(new QLabel(c.frmObj), QStringLiteral("lblObjColExa") + n);
        c.btnObjCol = Named(new QPushButton(QStringLiteral("Change..."), c.frmObj),
                            QStringLiteral("btnObjCol") + n);
        c.lblObjWidth = Named(new QLabel(QStringLiteral("Width"), c.frmObj),
                              QStringLiteral("lblObjWidth") + n);
        c.selObjWidth = Named(new QComboBox(c.frmObj), QStringLiteral("selObjWidth") + n);
        c.lblObjPattern = Named(new QLabel(QStringLiteral("Pattern"), c.frmObj),
                                QStringLiteral("lblObjPattern") + n);
        c.selObjPattern = Named(new QComboBox(c.frmObj), QStringLiteral("selObjPattern") + n);

        c.frmObj->setGeometry(Twips(120), Twips(60 + k * 960), Twips(4800), Twips(900));
        c.chkObjHide->setGeometry(Twips(240), Twips(360), Twips(1800), Twips(300));
        c.lblObjColour->setGeometry(Twips(2100), Twips(390), Twips(600), Twips(255));
        c.lblObjColExa->setGeometry(Twips(2700), Twips(330), Twips(1080), Twips(330));
        c.lblObjColExa->setFrameShape(QFrame::Box);
        c.lblObjColExa->setAlignment(Qt::AlignCenter);
        c.btnObjCol->setGeometry(Twips(3900), Twips(300), Twips(780), Twips(390));
        // Width and pattern lie below the frame's visible area: the user does not reach them.
        c.lblObjWidth->setGeometry(Twips(240), Twips(1200), Twips(600), Twips(255));
        c.selObjWidth->setGeometry(Twips(840), Twips(1170), Twips(720), Twips(315));
        c.lblObjPattern->setGeometry(Twips(1680), Twips(1200), Twips(720), Twips(255));
        c.selObjPattern->setGeometry(Twips(2400), Twips(1170), Twips(2160), Twips(315));

        connect(c.chkObjHide, &QCheckBox::clicked, this, [this, k] { chkObjHide_Click(k); });
        connect(c.btnObjCol, &QPushButton::clicked, this, [this, k] { btnObjCol_Click(k); });
        connect(c.selObjWidth, &QComboBox::activated, this, [this, k] { selObjWidth_Click(k); });
        connect(c.selObjPattern, &QComboBox::activated, this,
                [this, k] { selObjPattern_Click(k); });
    }
    Frame1->setGeometry(Twips(120), Twips(2940), Twips(4800), Twips(780));
    selLang->setGeometry(Twips(240), Twips(330), Twips(3000), Twips(315));
    connect(selLang, &QComboBox::activated, this, &GridStyleDialog::selLang_Click);

    btnHelp->setGeometry(Twips(120), Twips(3900), Twips(420), Twips(420));
    btnContinue->setGeometry(Twips(3660), Twips(3900), Twips(1260), Twips(420));
    connect(btnContinue, &QPushButton::clicked, this, &GridStyleDialog::btnContinue_Click);
    CentreOnScreen(this);
}

LineStyle &GridStyleDialog::Style(int line)
{
    DateGridObject &grid = CurrentCalendar().Grid;
    switch (line) {
    case Horizontal:
        return grid.HorizontalLines;
    case Vertical:
        return grid.VerticalLines;
    default:
        return grid.BorderLine;
    }
}

GridStyleDialog::~GridStyleDialog()
{
    if (isVisible())
        SetGridStyleDialogShowing(false);
}

void GridStyleDialog::Prepare()
{
    const QScopedValueRollback<bool> guard(loading, true);
    FillGridLists();
    ShowLineColours();
    ShowLineWidths();
}

void GridStyleDialog::FillGridLists()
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
    for (qint16 language = 1; language <= LanguageCount(); ++language)
        selLang->addItem(LanguageName(language));
}

void GridStyleDialog::ShowLineColours()
{
    // Definitions from before line styles existed have a border of width 0.
    const bool neverStyled = Style(Border).Width == 0;
    for (int k = 0; k < LineCount; ++k) {
        const LineControls &c = lines[k];
        const bool hidden = Style(k).Colour == Hidden;
        c.chkObjHide->setChecked(hidden);
        const QList<QWidget *> lineControls{c.lblObjColour, c.lblObjColExa, c.btnObjCol,
                                            c.lblObjWidth,  c.selObjWidth,  c.lblObjPattern,
                                            c.selObjPattern};
        for (QWidget *control : lineControls)
            control->setEnabled(!hidden);
        const QColor window = palette().color(QPalette::Window);
        if (hidden) {
            c.lblObjColExa->setText(QStringLiteral("(not shown)"));
            PaintLabel(c.lblObjColExa, palette().color(QPalette::WindowText), window);
            continue;
        }
        c.lblObjColExa->clear();
        PaintLabel(c.lblObjColExa, palette().color(QPalette::WindowText),
                   neverStyled ? palette().color(QPalette::Disabled, QPalette::WindowText)
                               : DrawingTarget::ToColor(Style(k).Colour));
    }
}

void GridStyleDialog::ShowLineWidths()
{
    for (int k = 0; k < LineCount; ++k) {
        const LineControls &c = lines[k];
        LineStyle &style = Style(k);
        const int defaultWidth = k == Border ? 2 : 1;
        c.selObjWidth->setCurrentIndex((style.Width == 0 ? defaultWidth : style.Width) - 1);
        c.selObjPattern->setEnabled(true);
        c.selObjPattern->setCurrentIndex(PatternPosition(style.Pattern));
        // The drawing keeps a pattern only on lines one pixel wide.
        if (style.Width != 1) {
            style.Pattern = 0;
            c.selObjPattern->setCurrentIndex(0);
            c.selObjPattern->setEnabled(false);
        }
    }
    const QString language = LanguageName(CurrentCalendar().Grid.Language);
    int found = -1;
    for (int i = 0; i < selLang->count() && found < 0; ++i) {
        if (selLang->itemText(i).trimmed() == language)
            found = i;
    }
    selLang->setCurrentIndex(found);
}

void GridStyleDialog::chkObjHide_Click(int line)
{
    if (loading)
        return;
    Style(line).Colour = lines[line].chkObjHide->isChecked() ? Hidden : Black;
    ShowLineColours();
    Redraw();
}

void GridStyleDialog::btnObjCol_Click(int line)
{
    if (loading)
        return;
    const qint32 colour = Style(line).Colour;
    const std::optional<qint32> chosen
        = CurrentDialogs().ChooseColour(colour == Hidden ? Black : colour);
    if (!chosen)
        return;
    Style(line).Colour = *chosen;
    ShowLineColours();
    Redraw();
}

void GridStyleDialog::selObjWidth_Click(int line)
{
    const int width = lines[line].selObjWidth->currentIndex() + 1;
    StoreListChoice([line, width] { Style(line).Width = width; });
}

void GridStyleDialog::selObjPattern_Click(int line)
{
    const int position = lines[line].selObjPattern->currentIndex();
    const qint16 pattern = Patterns[qBound(0, position, int(std::size(Patterns)) - 1)].pattern;
    StoreListChoice([line, pattern] { Style(line).Pattern = pattern; });
}

void GridStyleDialog::StoreListChoice(const std::function<void()> &store)
{
    if (loading)
        return;
    const QScopedValueRollback<bool> guard(loading, true);
    store();
    ShowLineWidths();
    Redraw();
}

void GridStyleDialog::selLang_Click()
{
    if (loading)
        return;
    CurrentCalendar().Grid.Language = LanguageIndex(selLang->currentText().trimmed());
    // The month and day names come from the layout, so the month is laid out anew.
    const QDate today = Now().date();
    LayOutMonth(QDate(today.year(), today.month(), 1));
    Redraw();
}

void GridStyleDialog::btnContinue_Click()
{
    hide();
    Redraw();
    close();
}

void GridStyleDialog::showEvent(QShowEvent *event)
{
    SetGridStyleDialogShowing(true);
    DesignerDialog::showEvent(event);
}

void GridStyleDialog::hideEvent(QHideEvent *event)
{
    SetGridStyleDialogShowing(false);
    DesignerDialog::hideEvent(event);
}
