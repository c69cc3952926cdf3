#pragma once

class CalendarDocument;

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

// The lock dialog: the current calendar's permissions, optional messages and password. The
// caller sets the title. The stored password cannot be shown; the box holds the password the
// user typed to enter the dialog, and only for as long as the dialog exists.
class LockDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LockDialog(CalendarDocument &document, const QString &typedPassword,
                        QWidget *parent = nullptr);
    ~LockDialog() override;

    // Asks what Accept must ask, stores the settings, saves and closes; stays open when the
    // user declines or gives a wrong old password.

    // The text of the note area.
    static QString noteText();

private slots:
    void acceptClicked();

private:
    std::array<QCheckBox *, 4> m_lockOptions;
    QLabel *m_note;
    std::array<QLineEdit *, 3> m_unlockDate;
    QLineEdit *m_passwordEdit;
    CalendarDocument &m_document;
};
