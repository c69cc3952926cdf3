#include "store/ui/passworddialog.h"

#include "platform/messages.h"
#include "widgets/windowlayout.h"
#include "store/caldef.h"
#include "store/password.h"
#include "store/ui/dialogparts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordDialog::PasswordDialog(const QString &explanation, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(QStringLiteral("Please enter the password..."));
    setFixedSize(Twips(4800), Twips(2460));
    auto *frame = new QGroupBox(QStringLiteral("Password"), this);
    frame->setGeometry(Twips(120), Twips(120), Twips(4560), Twips(1620));
    lblPass = new QLabel(explanation, frame);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    lblPass->setWordWrap(true);
    lblPass->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPass->setGeometry(Twips(120), Twips(300), Twips(4320), Twips(840));
    txtPass = MakePasswordBox(QStringLiteral("txtPass"), frame);
    txtPass->setGeometry(Twips(120), Twips(1200), Twips(2400), Twips(315));

    auto *btnAccept = MakeButton(QStringLiteral("btnAccept"), QStringLiteral("Accept"), this);
    btnAccept->setGeometry(Twips(2160), Twips(1860), Twips(1200), Twips(420));
    btnAccept->setDefault(true);
    auto *btnCancel = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(Twips(3480), Twips(1860), Twips(1200), Twips(420));
    connect(btnAccept, &QPushButton::clicked, this, &PasswordDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &PasswordDialog::reject);
    CentreOnScreen(this);
}

void PasswordDialog::accept()
{
    entered = txtPass->text();
    txtPass->clear();
    QDialog::accept();
}

void PasswordDialog::reject()
{
    entered.clear();
    txtPass->clear();
    QDialog::reject();
}

bool PasswordDialog::ConfirmPassword(const QString &explanation, QString *typed, QWidget *parent)
{
    PasswordDialog prompt(explanation, parent);
    prompt.exec();
    const QString password = prompt.EnteredPassword();
    if (!IsCalendarPassword(CurrentCalendar().Texts, password)) {
        ShowWarning(QStringLiteral("Password incorrect."));
        return false;
    }
    if (typed)
        *typed = password;
    return true;
}
