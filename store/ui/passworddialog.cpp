/*
 * Shows a fixed-size modal prompt for a password and checks the answer against a calendar. The
 * dialog keeps what was typed in m_entered: accept copies the text out of the edit box, and reject
 * empties it, so enteredPassword is empty after Cancel. confirmPassword builds a prompt on the
 * stack, runs it, and passes the entered text to isCalendarPassword. It warns and returns false on
 * a mismatch, and it fills the caller's string only on a match.
 */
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
    // Every size and position goes through twips(), so the layout below is written in twips
    // values, not in pixels.
    setFixedSize(twips(4800), twips(2460));
    auto *frame = new QGroupBox(QStringLiteral("Password"), this);
    frame->setGeometry(twips(120), twips(120), twips(4560), twips(1620));
    m_prompt = new QLabel(explanation, frame);
    m_prompt->setObjectName(QStringLiteral("lblPass"));
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_prompt->setGeometry(twips(120), twips(300), twips(4320), twips(840));
    m_passwordEdit = makePasswordBox(QStringLiteral("txtPass"), frame);
    m_passwordEdit->setGeometry(twips(120), twips(1200), twips(2400), twips(315));

    auto *acceptButton = makeButton(QStringLiteral("btnAccept"), QStringLiteral("Accept"), this);
    acceptButton->setGeometry(twips(2160), twips(1860), twips(1200), twips(420));
    // Being the default button, Accept answers Return typed in the password box.
    acceptButton->setDefault(true);
    auto *cancelButton = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(twips(3480), twips(1860), twips(1200), twips(420));
    connect(acceptButton, &QPushButton::clicked, this, &PasswordDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordDialog::reject);
    fitTexts(this);
    centreOnScreen(this);
}

void PasswordDialog::accept()
{
    // The text is copied out before the box is cleared, so the password survives only in m_entered
    // for as long as the dialog object lives.
    m_entered = m_passwordEdit->text();
    m_passwordEdit->clear();
    QDialog::accept();
}

void PasswordDialog::reject()
{
    // Cancel empties both copies, so enteredPassword() returns an empty string after Cancel or
    // Escape.
    m_entered.clear();
    m_passwordEdit->clear();
    QDialog::reject();
}

bool PasswordDialog::confirmPassword(const Calendar &calendar, const QString &explanation,
                                     QString *typed, QWidget *parent)
{
    PasswordDialog prompt(explanation, parent);
    // The result of exec() is not looked at: a cancelled prompt leaves an empty password, which
    // goes through the same isCalendarPassword check as a typed one.
    prompt.exec();
    const QString password = prompt.enteredPassword();
    if (!isCalendarPassword(calendar.texts, password)) {
        showWarning(QStringLiteral("Password incorrect."));
        return false;
    }
    // typed is written only after the check succeeds, so a caller's string is left as it was on
    // failure.
    if (typed)
        *typed = password;
    return true;
}
