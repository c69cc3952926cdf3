#include "update/ui/updateofferwindow.h"

#include "platform/appinfo.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "update/version.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int FrameWidth = 2700;
constexpr int NoticeWidth = 5520;

QLabel *MakeLabel(const QString &name, const QString &text, QWidget *parent, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(Twips(left), Twips(top), Twips(1200), Twips(285));
    return label;
}

// A "Version" and a "Date" line with their values; the value labels are returned.
QGroupBox *MakeInfoFrame(const QString &name, int index, int left, QWidget *parent,
                         QLabel **version, QLabel **date)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->setGeometry(Twips(left), Twips(120), Twips(FrameWidth), Twips(1020));
    MakeLabel(QString(), QStringLiteral("Version"), frame, 180, 330);
    MakeLabel(QString(), QStringLiteral("Date"), frame, 180, 660);
    *version = MakeLabel(QStringLiteral("lblVers%1").arg(index), QString(), frame, 1320, 330);
    *date = MakeLabel(QStringLiteral("lblDate%1").arg(index), QString(), frame, 1320, 660);
    return frame;
}
} // namespace

UpdateOfferWindow::UpdateOfferWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , frmSWInfo0(MakeInfoFrame(QStringLiteral("frmSWInfo0"), 0, 120, this, &lblVers0, &lblDate0))
    , frmSWInfo1(MakeInfoFrame(QStringLiteral("frmSWInfo1"), 1, 120 + FrameWidth + 120, this,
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
    btnUpgrade->setObjectName(QStringLiteral("btnUpgrade"));
    btnUpgrade->setFont(ArialFont(12, true));
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnHelp->setToolTip(QStringLiteral("Help"));

    connect(btnUpgrade, &QPushButton::clicked, this, [this] {
        reply = true;
        accept();
    });
    connect(btnAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(HelpTopic::UpdateAvailable); });
}

void UpdateOfferWindow::Form_Prepare(int UpdVMaj, int UpdVMin, const QDate &UpdDate,
                              const QString &UpdNote)
{
    frmSWInfo0->setTitle(QStringLiteral("Your ") + AppInfo::Title + QStringLiteral("..."));
    lblVers0->setText(VersionText(OwnVersion()));
    lblDate0->setText(AppInfo::VersionDate);
    lblVers1->setText(VersionText({UpdVMaj, UpdVMin}));
    lblDate1->setText(QLocale::system().toString(UpdDate, QLocale::ShortFormat));
    const QString noNotice = QStringLiteral("No additional information is available.");
    lblNotice->setText(UpdNote.isEmpty() ? noNotice : UpdNote);

    // The notice grows downwards; the buttons and the window follow it.
    const int labelWidth = Twips(NoticeWidth - 240);
    const int labelHeight = lblNotice->heightForWidth(labelWidth);
    lblNotice->setGeometry(Twips(120), Twips(300), labelWidth, labelHeight);
    const int frameTop = frmSWInfo0->geometry().bottom() + 1 + Twips(120);
    frmNotice->setGeometry(Twips(120), frameTop, Twips(NoticeWidth), labelHeight + Twips(420));
    const int buttonTop = frmNotice->geometry().bottom() + 1 + Twips(185);
    btnUpgrade->setGeometry(Twips(120), buttonTop, Twips(2400), Twips(495));
    btnAbort->setGeometry(Twips(2640), buttonTop, Twips(1920), Twips(495));
    btnHelp->setGeometry(Twips(4680), buttonTop, Twips(960), Twips(495));
    setFixedSize(Twips(5760), btnUpgrade->geometry().bottom() + 1 + Twips(540));
    CentreOnScreen(this);
}
