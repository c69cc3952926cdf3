#pragma once

struct Calendar;

#include <QDialog>

class QLabel;
class QLineEdit;

// The modal password prompt. What was typed is kept only while the prompt exists.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordDialog(const QString &explanation, QWidget *parent = nullptr);

    // What was typed; empty after Cancel.
    QString enteredPassword() const { return m_entered; }

    // Asks for the current calendar's password with the explanation. A wrong or cancelled
    // password gives the warning "Password incorrect." and false. On success the password
    // typed goes to typed (when given), for the lock dialog to show.
    static bool confirmPassword(const Calendar &calendar, const QString &explanation,
                                QString *typed = nullptr, QWidget *parent = nullptr);

protected:
    void accept() override;
    void reject() override;

private:
    QLabel *m_prompt;
    QLineEdit *m_passwordEdit;
    QString m_entered;
};
