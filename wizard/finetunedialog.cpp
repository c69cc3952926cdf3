/*
 * Lets the user type the selected object's left, width, top and height in millimetres, in four
 * boxes laid round a drawn rectangle. Typing only refreshes the right and bottom edge labels; a
 * value is committed on Enter, on leaving the box, on an arrow step or on Continue, rounded to
 * tenths, kept on the page and passed to the apply callback. m_committed holds each box's last
 * shown text, so an unchanged box commits nothing, and m_committing stops a warning's focus change
 * from committing again.
 */
#include "wizard/finetunedialog.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
const QString OffPage = QStringLiteral(
    "This value would put the object off of the page - resetting to a valid figure.");
const QString ExtendsOff = QStringLiteral(
    "This value would put make the object extend off of the page - resetting to a valid figure.");

// Characters a box takes: digits, the full stop and control characters (Backspace among them).
bool acceptedCharacter(const QString &text)
{
    // An empty key text, as from an arrow or Shift, is let through.
    if (text.isEmpty())
        return true;
    const QChar c = text.front();
    // Codes below 32 and 127 (Delete) are control characters; anything else, letters or a minus
    // sign among them, is refused, so no box can be typed negative.
    return c.unicode() < 32 || c.unicode() == 127 || c.isDigit() || c == QLatin1Char('.');
}
} // namespace

float toTenths(float millimetres)
{
    // Rounds to one decimal: 12.34 gives 123.4, then 123, then 12.3.
    return std::round(millimetres * 10) / 10;
}

QString millimetreText(float millimetres)
{
    QString text = QString::number(double(toTenths(millimetres)), 'f', 1);
    // 12.0 shows as "12" and 12.34 as "12.3"; a small negative such as -0.04 rounds to -0, formats
    // as "-0.0", chops to "-0" and shows as "0".
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

FineTuneDialog::FineTuneDialog(CalendarDocument &document,
                               std::function<void(Coordinate, float)> apply, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_apply(std::move(apply))
    , m_coordinateLabels{new QLabel(QStringLiteral("Left"), this),
                         new QLabel(QStringLiteral("Width"), this),
                         new QLabel(QStringLiteral("Top"), this),
                         new QLabel(QStringLiteral("Height"), this)}
    , m_coordinateBoxes{new QLineEdit(this), new QLineEdit(this), new QLineEdit(this),
                        new QLineEdit(this)}
    , m_notice(new QLabel(QStringLiteral("All positions are given in MILLIMETRES."), this))
    , m_rightEdge(new QLabel(this))
    , m_bottomEdge(new QLabel(this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_continueButton(new QPushButton(QStringLiteral("Continue"), this))
    , m_helpButton(new QToolButton(this))
    , m_document(document)
{
    setModal(true);
    setFixedSize(twips(5400), twips(3900));
    // Left, Width, Top, Height: left of, right of, above and below the object's rectangle.
    const std::array<QPoint, 4> places{QPoint(120, 1260), QPoint(4080, 1260), QPoint(2040, 120),
                                       QPoint(2040, 2520)};
    for (int i = 0; i < 4; ++i) {
        m_coordinateLabels[i]->setObjectName(QStringLiteral("lblCoord%1").arg(i));
        m_coordinateLabels[i]->setGeometry(twips(places[i].x()), twips(places[i].y()), twips(1200),
                                           twips(285));
        m_coordinateBoxes[i]->setObjectName(QStringLiteral("txtCoord%1").arg(i));
        m_coordinateBoxes[i]->setGeometry(twips(places[i].x()), twips(places[i].y() + 300),
                                          twips(1200), twips(315));
        m_coordinateBoxes[i]->setMaxLength(6);
        // The dialog's eventFilter sees each box's keys and focus changes.
        m_coordinateBoxes[i]->installEventFilter(this);
        // The edges follow the typing; the object moves only when a value is committed.
        connect(m_coordinateBoxes[i], &QLineEdit::textEdited, this, &FineTuneDialog::refreshEdges);
    }
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_notice->setWordWrap(true);
    m_notice->setGeometry(twips(1560), twips(900), twips(2280), twips(480));
    m_rightEdge->setObjectName(QStringLiteral("lblRightAt"));
    m_rightEdge->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_rightEdge->setGeometry(twips(2400), twips(1380), twips(1440), twips(450));
    m_bottomEdge->setObjectName(QStringLiteral("lblBottomAt"));
    m_bottomEdge->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_bottomEdge->setGeometry(twips(2400), twips(1890), twips(1440), twips(450));
    m_helpButton->setGeometry(twips(120), twips(3360), twips(420), twips(420));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_cancelButton->setGeometry(twips(2640), twips(3360), twips(1260), twips(420));
    m_cancelButton->hide();
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_continueButton->setGeometry(twips(4020), twips(3360), twips(1260), twips(420));
    QFont bold = m_continueButton->font();
    bold.setBold(true);
    m_continueButton->setFont(bold);
    m_continueButton->setDefault(true);
    connect(m_continueButton, &QPushButton::clicked, this, [this] {
        // A click that takes no focus (a shortcut) leaves the typed value in its box.
        if (const auto box
            = std::find(m_coordinateBoxes.begin(), m_coordinateBoxes.end(), focusWidget());
            box != m_coordinateBoxes.end())
            commitBoxAt(int(box - m_coordinateBoxes.begin()));
        // accept follows the commit, so the last typed value reaches the callback before the
        // dialog closes.
        accept();
    });
    connectHelp(m_helpButton, HelpTopic::FineTune);
    refreshEdges(); // the edges' two lines, for fitTexts to make room for
    fitTexts(this);
    centreOnScreen(this);
}

void FineTuneDialog::setUpFor(Selection object, const QRectF &area)
{
    setWindowTitle(
        QStringLiteral("Fine tune ")
        + (object == Selection::Picture ? QStringLiteral("picture") : QStringLiteral("date grid")));
    // showValue fills each box and marks it committed, so opening the dialog commits nothing until
    // a value changes.
    showValue(int(Coordinate::Left), float(area.left()));
    showValue(int(Coordinate::Width), float(area.width()));
    showValue(int(Coordinate::Top), float(area.top()));
    showValue(int(Coordinate::Height), float(area.height()));
    refreshEdges();
}

void FineTuneDialog::refreshEdges()
{
    // Empty or unreadable boxes count as 0 here; left 20 and width 150.5 read "Right at 170.5".
    m_rightEdge->setText(QStringLiteral("Right at\r\n")
                         + millimetreText(boxNumber(0) + boxNumber(1)));
    m_bottomEdge->setText(QStringLiteral("Bottom at\r\n")
                          + millimetreText(boxNumber(2) + boxNumber(3)));
}

std::optional<float> FineTuneDialog::boxValue(int index) const
{
    const QString text = m_coordinateBoxes[index]->text();
    // An empty box reads as 0, not as a failure, so clearing a box commits 0.
    if (text.isEmpty())
        return 0.0f;
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? std::optional<float>(value) : std::nullopt;
}

float FineTuneDialog::boxNumber(int index) const
{
    return boxValue(index).value_or(0.0f);
}

void FineTuneDialog::showValue(int index, float value)
{
    m_coordinateBoxes[index]->setText(millimetreText(value));
    // The box's own text is stored, so commitBoxAt compares text with text.
    m_committed[index] = m_coordinateBoxes[index]->text();
}

void FineTuneDialog::stepBox(int index, float step)
{
    // Steps never go below 0, and the new text is committed at once, so each arrow press moves the
    // object.
    m_coordinateBoxes[index]->setText(millimetreText(std::max(0.0f, boxNumber(index) + step)));
    commitBoxAt(index);
}

void FineTuneDialog::commitBox(Coordinate box)
{
    commitBoxAt(int(box));
}

void FineTuneDialog::commitBoxAt(int index)
{
    QLineEdit *box = m_coordinateBoxes[index];
    // A warning takes the focus from the box, which would commit it once more.
    if (m_committing || box->text() == m_committed[index])
        return;
    // The flag goes back to false on every return below.
    const QScopedValueRollback<bool> once(m_committing, true);
    const std::optional<float> typed = boxValue(index);
    if (!typed) {
        // Not a number (a lone or second full stop): the last value comes back.
        box->setText(m_committed[index]);
        refreshEdges();
        return;
    }
    float value = toTenths(*typed);
    // Boxes 0 and 1, left and width, are held to the page width; boxes 2 and 3, top and height, to
    // its height.
    const bool horizontal = index < 2;
    const float page = horizontal ? m_document.page().pageWidth : m_document.page().pageHeight;
    const int startBox = horizontal ? 0 : 2;
    const int extentBox = startBox + 1;
    // A start past the page is pulled back so the current extent ends at the page edge; if start
    // plus extent still overruns, the extent shrinks to fit and is applied first. With page 210
    // and width 100, left 150 gives 250 > 210, so width becomes 60, then left 150 is applied; left
    // 300 instead becomes 110.
    if (index == startBox) {
        if (value > page) {
            showWarning(OffPage);
            value = toTenths(page - boxNumber(extentBox));
        }
        if (boxNumber(extentBox) + value > page) {
            showWarning(ExtendsOff);
            const float extent = toTenths(page - value);
            showValue(extentBox, extent);
            m_apply(Coordinate(extentBox), extent);
        }
    } else if (boxNumber(startBox) + value > page) {
        showWarning(ExtendsOff);
        value = toTenths(page - boxNumber(startBox));
    }
    // Rewrites the box in tenths and records it as committed, so a later focus-out with the same
    // text does nothing.
    showValue(index, value);
    refreshEdges();
    m_apply(Coordinate(index), value);
}

bool FineTuneDialog::eventFilter(QObject *watched, QEvent *event)
{
    const auto box = std::find(m_coordinateBoxes.begin(), m_coordinateBoxes.end(), watched);
    if (box == m_coordinateBoxes.end())
        return QDialog::eventFilter(watched, event);
    const int index = int(box - m_coordinateBoxes.begin());
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter takes the value and stays in the box; Continue closes.
            commitBoxAt(index);
            (*box)->selectAll();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Shift gives tenth-millimetre steps, otherwise whole millimetres; Down subtracts.
            const float step = key->modifiers().testFlag(Qt::ShiftModifier) ? 0.1f : 1.0f;
            stepBox(index, key->key() == Qt::Key_Up ? step : -step);
            return true;
        }
        default:
            // Shortcuts (select all, copy, paste) stay; pasted text is checked on commit.
            return !key->modifiers().testFlag(Qt::ControlModifier)
                   && !acceptedCharacter(key->text());
        }
    }
    case QEvent::FocusIn:
        // The box selects its text on focus; the caret goes to the end instead.
        (*box)->event(event);
        (*box)->setCursorPosition(int((*box)->text().size()));
        // The box has already had the event, so returning true keeps it from being handled twice.
        return true;
    case QEvent::FocusOut:
        // Leaving a box commits it; false lets the box still handle the focus loss.
        commitBoxAt(index);
        return false;
    default:
        return false;
    }
}

QRect FineTuneDialog::objectRect() const
{
    // Between the boxes around it, which fitTexts moves apart when the texts inside need room.
    return {QPoint(m_coordinateBoxes[0]->geometry().right() + 1 + twips(120),
                   m_coordinateBoxes[2]->geometry().bottom() + 1 + twips(105)),
            QPoint(m_coordinateBoxes[1]->x() - twips(120) - 1,
                   m_coordinateLabels[3]->y() - twips(120) - 1)};
}

void FineTuneDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A rounded 3-pixel outline in the text colour stands for the object the boxes describe.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 3));
    painter.drawRoundedRect(objectRect(), twips(240), twips(240));
}
