#include "store/ui/passworddialog.h"

#include "platform/messages.h"
#include "store/calendar.h"
#include "store/calendarfile.h"
#include "store/password.h"
#include "store/ui/dialogparts.h"
#include "widgets/windowlayout.h"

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
    setFixedSize(twips(4800), twips(2460));
    auto *frame = new QGroupBox(QStringLiteral("Password"), this);
    frame->setGeometry(twips(120), twips(120), twips(4560), twips(1620));
    lblPass = new QLabel(explanation, frame);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    lblPass->setWordWrap(true);
    lblPass->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPass->setGeometry(twips(120), twips(300), twips(4320), twips(840));
    txtPass = makePasswordBox(QStringLiteral("txtPass"), frame);
    txtPass->setGeometry(twips(120), twips(1200), twips(2400), twips(315));

    auto *btnAccept = makeButton(QStringLiteral("btnAccept"), QStringLiteral("Accept"), this);
    btnAccept->setGeometry(twips(2160), twips(1860), twips(1200), twips(420));
    btnAccept->setDefault(true);
    auto *btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(twips(3480), twips(1860), twips(1200), twips(420));
    connect(btnAccept, &QPushButton::clicked, this, &PasswordDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &PasswordDialog::reject);
    fitTexts(this);
    centreOnScreen(this);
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

bool PasswordDialog::confirmPassword(const Calendar &calendar, const QString &explanation,
                                     QString *typed, QWidget *parent)
{
    PasswordDialog prompt(explanation, parent);
    prompt.exec();
    const QString password = prompt.enteredPassword();
    if (!isCalendarPassword(calendar.texts, password)) {
        showWarning(QStringLiteral("Password incorrect."));
        return false;
    }
    if (typed)
        *typed = password;
    return true;
}
