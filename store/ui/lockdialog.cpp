#include "store/ui/lockdialog.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "widgets/windowlayout.h"
#include "store/calendarlock.h"
#include "store/ui/dialogparts.h"
#include "store/ui/passworddialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString CRLF = QStringLiteral("\r\n");

QGroupBox *MakeFrame(const QString &title, int top, int height, QWidget *parent)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setGeometry(Twips(120), Twips(top), Twips(7200), Twips(height));
    return frame;
}
} // namespace

LockDialog::LockDialog(const QString &typedPassword, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LockDialog"));
    setFixedSize(Twips(7440), Twips(6780));

    auto *permissions = MakeFrame(
        QStringLiteral("Permissions (what the user CAN do with this calendar)"), 120, 2520, this);
    const std::array<QString, 4> options
        = {QStringLiteral("This calendar may be EDITED."),
           QStringLiteral("This calendar may be PRINTED."),
           QStringLiteral("This calendar may be EXPORTED (as a composite file) or COPIED."),
           QStringLiteral("If this calendar is loaded from a composite file, the parts are NOT "
                          "auto-deleted.")};
    for (size_t i = 0; i < options.size(); ++i) {
        chkOpt[i] = new QCheckBox(options[i], permissions);
        chkOpt[i]->setObjectName(QStringLiteral("chkOpt%1").arg(i));
        chkOpt[i]->setGeometry(Twips(120), Twips(300 + 300 * int(i)), Twips(6960), Twips(285));
    }
    picNote = new QLabel(NoteText(), permissions);
    picNote->setObjectName(QStringLiteral("picNote"));
    picNote->setTextFormat(Qt::RichText);
    picNote->setFont(ArialFont(8));
    picNote->setAutoFillBackground(true);
    QPalette note = picNote->palette();
    note.setColor(QPalette::Window, note.color(QPalette::Button));
    note.setColor(QPalette::WindowText, Qt::black);
    picNote->setPalette(note);
    picNote->setGeometry(Twips(120), Twips(1560), Twips(6960), Twips(840));

    auto *texts = MakeFrame(
        QStringLiteral("Texts which may appear prior to performing an operation (OPTIONAL)"), 2760,
        1380, this);
    const std::array<QString, 3> when
        = {QStringLiteral("When LOADING"), QStringLiteral("When PRINTING"),
           QStringLiteral("When EXPORTING")};
    for (size_t i = 0; i < when.size(); ++i) {
        const int top = 300 + 340 * int(i);
        auto *label = new QLabel(when[i], texts);
        label->setGeometry(Twips(120), Twips(top), Twips(1560), Twips(315));
        txtWhen[i] = new QLineEdit(texts);
        txtWhen[i]->setObjectName(QStringLiteral("txtWhen%1").arg(i));
        txtWhen[i]->setGeometry(Twips(1680), Twips(top), Twips(5400), Twips(315));
    }

    auto *password = MakeFrame(QStringLiteral("Password"), 4260, 1800, this);
    txtPass = MakePasswordBox(QStringLiteral("txtPass"), password);
    txtPass->setGeometry(Twips(120), Twips(300), Twips(1800), Twips(315));
    auto *lblPassword = new QLabel(
        QStringLiteral("A password prevents your settings being altered against your desires. "
                       "Note that this calendar on YOUR computer will always have full "
                       "permissions, but your password will be required in order to alter those "
                       "permissions. A blank password clears all permissions."),
        password);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setWordWrap(true);
    lblPassword->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPassword->setGeometry(Twips(2040), Twips(300), Twips(5040), Twips(1380));

    auto *btnHelp = MakeHelpButton(HelpTopic::Lock, this);
    btnHelp->setGeometry(Twips(120), Twips(6240), Twips(420), Twips(420));
    auto *btnAccept = MakeButton(QStringLiteral("btnAccept"), QStringLiteral("Accept"), this);
    btnAccept->setGeometry(Twips(4800), Twips(6240), Twips(1200), Twips(420));
    btnAccept->setDefault(true);
    auto *btnCancel = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(Twips(6120), Twips(6240), Twips(1200), Twips(420));
    connect(btnAccept, &QPushButton::clicked, this, &LockDialog::btnAccept_Click);
    connect(btnCancel, &QPushButton::clicked, this, &LockDialog::reject);

    const LockSettings settings = CurrentLockSettings();
    for (size_t i = 0; i < chkOpt.size(); ++i)
        chkOpt[i]->setChecked(settings.Options[i]);
    for (size_t i = 0; i < txtWhen.size(); ++i)
        txtWhen[i]->setText(settings.Messages[i]);
    txtPass->setText(typedPassword);
    CentreOnScreen(this);
}

LockDialog::~LockDialog()
{
    txtPass->clear();
}

QString LockDialog::NoteText()
{
    return QStringLiteral("<b>NOTE</b> that Ombrel maintains a 'creator' identity in the calendar "
                          "files, and the creator is<br><b><i>always</i></b> granted full "
                          "permissions. This explains how it's possible to fully lock "
                          "calendars<br>(only allow printing) and yet be able to save them as "
                          "composite files for distribution...");
}

void LockDialog::btnAccept_Click()
{
    LockSettings settings;
    for (size_t i = 0; i < chkOpt.size(); ++i)
        settings.Options[i] = chkOpt[i]->isChecked();
    for (size_t i = 0; i < txtWhen.size(); ++i)
        settings.Messages[i] = txtWhen[i]->text();
    settings.Password = txtPass->text();

    if (PermitsNothing(settings)
        && !AskYesNo(QStringLiteral("You have specified that this calendar not be editable nor "
                                    "printable - so what exactly is the end user supposed to do "
                                    "with this calendar?")
                     + CRLF + CRLF + QStringLiteral("Do you wish to continue with these options?")))
        return;
    const OldPasswordCheck check = OldPasswordNeeded(settings.Password);
    if (check != OldPasswordCheck::None) {
        const QString change = check == OldPasswordCheck::ToChange ? QStringLiteral("change")
                                                                   : QStringLiteral("remove");
        if (!PasswordDialog::ConfirmPassword(QStringLiteral("In order to ") + change
                                             + QStringLiteral(" the password assigned to this "
                                                              "calendar file, you must now "
                                                              "enter the old password as "
                                                              "confirmation..."),
                                         nullptr, this))
            return;
    }
    LockCurrentCalendar(settings);
    accept();
}
