/*
 * Builds the modal offer dialog: two equal version boxes side by side, a notice box below them and
 * a row of three buttons. The constructor makes, names and wires the controls but places only the
 * version boxes. prepareForm fills in the values and then lays out the notice box, the buttons and
 * the window from the notice's wrapped height, so it has to run before the dialog is shown. Only
 * the upgrade button sets the reply to true.
 */
#include "update/ui/updateofferwindow.h"

#include "platform/appinfo.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "update/updatefile.h"
#include "update/version.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

namespace {
// Widths in the units passed to twips(): two boxes of 2700 with 120 before, between and after them
// span 120 + 2700 + 120 + 2700 + 120 = 5760, the window's width, and so does the notice box at 120
// + 5520 + 120.
constexpr int FrameWidth = 2700;
constexpr int NoticeWidth = 5520;

// Each label is a fixed 1200 by 285; an empty name leaves the object name empty.
QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // values from the server's file
    label->setGeometry(twips(left), twips(top), twips(1200), twips(285));
    return label;
}

// A "Version" and a "Date" line with their values; the value labels are returned.
QGroupBox *makeInfoFrame(const QString &name, int index, int left, QWidget *parent,
                         QLabel **version, QLabel **date)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(name);
    // The box's top (120) and height (1020) are fixed, and its bottom is what prepareForm places
    // the notice box under.
    frame->setGeometry(twips(left), twips(120), twips(FrameWidth), twips(1020));
    // The caption labels carry no object name. The value labels are named by index: lblVers0 and
    // lblDate0 for the installed box, lblVers1 and lblDate1 for the offered one.
    makeLabel(QString(), QStringLiteral("Version"), frame, 180, 330);
    makeLabel(QString(), QStringLiteral("Date"), frame, 180, 660);
    *version = makeLabel(QStringLiteral("lblVers%1").arg(index), QString(), frame, 1320, 330);
    *date = makeLabel(QStringLiteral("lblDate%1").arg(index), QString(), frame, 1320, 660);
    return frame;
}
} // namespace

// The flags give a fixed-size window whose title bar has only a close button. makeInfoFrame fills
// the four value-label members through their addresses while the frames are made. The offered box
// starts at 120 + 2700 + 120 = 2940.
UpdateOfferWindow::UpdateOfferWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_installedFrame(makeInfoFrame(QStringLiteral("frmSWInfo0"), 0, 120, this,
                                     &m_installedVersion, &m_installedDate))
    , m_offeredFrame(makeInfoFrame(QStringLiteral("frmSWInfo1"), 1, 120 + FrameWidth + 120, this,
                                   &m_offeredVersion, &m_offeredDate))
    , m_noticeFrame(new QGroupBox(QStringLiteral("What's new in this version..."), this))
    , m_notice(new QLabel(m_noticeFrame))
    , m_upgradeButton(new QPushButton(QStringLiteral("Upgrade now!"), this))
    , m_abortButton(new QPushButton(QStringLiteral("Don't upgrade"), this))
    , m_helpButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("UpdateOfferWindow"));
    setWindowTitle(QStringLiteral("An update is available!"));
    setModal(true);
    m_offeredFrame->setTitle(QStringLiteral("The upgrade..."));
    m_noticeFrame->setObjectName(QStringLiteral("frmNotice"));
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setWordWrap(true);
    // The notice is the server's text: shown as written, never interpreted as rich text.
    m_notice->setTextFormat(Qt::PlainText);
    m_upgradeButton->setObjectName(QStringLiteral("btnUpgrade"));
    m_upgradeButton->setFont(arialFont(12, true));
    m_abortButton->setObjectName(QStringLiteral("btnAbort"));
    m_helpButton->setObjectName(QStringLiteral("btnHelp"));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_helpButton->setToolTip(QStringLiteral("Help"));

    // Upgrade records the choice before accepting. "Don't upgrade", the close button and Escape
    // all end the dialog through reject and leave m_reply as it was.
    connect(m_upgradeButton, &QPushButton::clicked, this, [this] {
        m_reply = true;
        accept();
    });
    connect(m_abortButton, &QPushButton::clicked, this, &QDialog::reject);
    connectHelp(m_helpButton, HelpTopic::UpdateAvailable);
}

void UpdateOfferWindow::prepareForm(const UpdateObject &offered, const QString &notice)
{
    m_installedFrame->setTitle(QStringLiteral("Your ") + AppInfo::Title + QStringLiteral("..."));
    m_installedVersion->setText(versionText(ownVersion()));
    m_installedDate->setText(AppInfo::VersionDate);
    m_offeredVersion->setText(versionText(offered.version));
    m_offeredDate->setText(QLocale::system().toString(offered.lastModified, QLocale::ShortFormat));
    const QString noNotice = QStringLiteral("No additional information is available.");
    // An empty notice, as after a notice object with no lines, shows the fixed fallback text
    // instead of a blank box.
    m_notice->setText(notice.isEmpty() ? noNotice : notice);

    // The notice grows downwards; the buttons and the window follow it.
    const int labelWidth = twips(NoticeWidth - 240);
    const int labelHeight = m_notice->heightForWidth(labelWidth);
    m_notice->setGeometry(twips(120), twips(300), labelWidth, labelHeight);
    // bottom() is the widget's last row, hence the + 1 before each gap. The notice box starts 120
    // below the version boxes and is the label's height plus 420 high: 300 above the label and 120
    // below it.
    const int frameTop = m_installedFrame->geometry().bottom() + 1 + twips(120);
    m_noticeFrame->setGeometry(twips(120), frameTop, twips(NoticeWidth), labelHeight + twips(420));
    const int buttonTop = m_noticeFrame->geometry().bottom() + 1 + twips(185);
    // The buttons span 120–2520, 2640–4560 and 4680–5640, 120 apart, ending at the boxes' right
    // edge.
    m_upgradeButton->setGeometry(twips(120), buttonTop, twips(2400), twips(495));
    m_abortButton->setGeometry(twips(2640), buttonTop, twips(1920), twips(495));
    m_helpButton->setGeometry(twips(4680), buttonTop, twips(960), twips(495));
    setFixedSize(twips(5760), m_upgradeButton->geometry().bottom() + 1 + twips(540));
    // Run last, once every control and the window have their final geometry.
    fitTexts(this);
    centreOnScreen(this);
}
