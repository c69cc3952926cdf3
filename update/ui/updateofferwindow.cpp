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
constexpr int FrameWidth = 2700;
constexpr int NoticeWidth = 5520;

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
    frame->setGeometry(twips(left), twips(120), twips(FrameWidth), twips(1020));
    makeLabel(QString(), QStringLiteral("Version"), frame, 180, 330);
    makeLabel(QString(), QStringLiteral("Date"), frame, 180, 660);
    *version = makeLabel(QStringLiteral("lblVers%1").arg(index), QString(), frame, 1320, 330);
    *date = makeLabel(QStringLiteral("lblDate%1").arg(index), QString(), frame, 1320, 660);
    return frame;
}
} // namespace

UpdateOfferWindow::UpdateOfferWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , frmSWInfo0(makeInfoFrame(QStringLiteral("frmSWInfo0"), 0, 120, this, &lblVers0, &lblDate0))
    , frmSWInfo1(makeInfoFrame(QStringLiteral("frmSWInfo1"), 1, 120 + FrameWidth + 120, this,
                               &lblVers1, &lblDate1))
    , frmNotice(new QGroupBox(QStringLiteral("What's new in this version..."), this))
    , lblNotice(new QLabel(frmNotice))
    , btnUpgrade(new QPushButton(QStringLiteral("Upgrade now!"), this))
    , btnAbort(new QPushButton(QStringLiteral("Don't upgrade"), this))
    , btnHelp(new QPushButton(this))
{
    setObjectName(QStringLiteral("UpdateOfferWindow"));
    setWindowTitle(QStringLiteral("An update is available!"));
    setModal(true);
    frmSWInfo1->setTitle(QStringLiteral("The upgrade..."));
    frmNotice->setObjectName(QStringLiteral("frmNotice"));
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    // The notice is the server's text: shown as written, never interpreted as rich text.
    lblNotice->setTextFormat(Qt::PlainText);
    btnUpgrade->setObjectName(QStringLiteral("btnUpgrade"));
    btnUpgrade->setFont(arialFont(12, true));
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnHelp->setToolTip(QStringLiteral("Help"));

    connect(btnUpgrade, &QPushButton::clicked, this, [this] {
        reply = true;
        accept();
    });
    connect(btnAbort, &QPushButton::clicked, this, &QDialog::reject);
    connectHelp(btnHelp, HelpTopic::UpdateAvailable);
}

void UpdateOfferWindow::prepareForm(const UpdateObject &offered, const QString &notice)
{
    frmSWInfo0->setTitle(QStringLiteral("Your ") + AppInfo::Title + QStringLiteral("..."));
    lblVers0->setText(versionText(ownVersion()));
    lblDate0->setText(AppInfo::VersionDate);
    lblVers1->setText(versionText(offered.version));
    lblDate1->setText(QLocale::system().toString(offered.lastModified, QLocale::ShortFormat));
    const QString noNotice = QStringLiteral("No additional information is available.");
    lblNotice->setText(notice.isEmpty() ? noNotice : notice);

    // The notice grows downwards; the buttons and the window follow it.
    const int labelWidth = twips(NoticeWidth - 240);
    const int labelHeight = lblNotice->heightForWidth(labelWidth);
    lblNotice->setGeometry(twips(120), twips(300), labelWidth, labelHeight);
    const int frameTop = frmSWInfo0->geometry().bottom() + 1 + twips(120);
    frmNotice->setGeometry(twips(120), frameTop, twips(NoticeWidth), labelHeight + twips(420));
    const int buttonTop = frmNotice->geometry().bottom() + 1 + twips(185);
    btnUpgrade->setGeometry(twips(120), buttonTop, twips(2400), twips(495));
    btnAbort->setGeometry(twips(2640), buttonTop, twips(1920), twips(495));
    btnHelp->setGeometry(twips(4680), buttonTop, twips(960), twips(495));
    setFixedSize(twips(5760), btnUpgrade->geometry().bottom() + 1 + twips(540));
    fitTexts(this);
    centreOnScreen(this);
}
