#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The name dialog of rename and copy. Its result is the text of its box; a cancelled dialog
// leaves CancelMarker there.
class CalendarNameDialog : public QDialog
{
    Q_OBJECT

public:
    // The character with code 7, "cancel", the character with code 7.
    static const QString cancelMarker;

    explicit CalendarNameDialog(QWidget *parent = nullptr);

    // Shows the dialog modally with the caller's title, prompt, text and button caption, the
    // whole text selected; the text once it is hidden.
    static QString ask(const QString &title, const QString &prompt, const QString &text,
                       const QString &button, QWidget *parent = nullptr);

protected:
    // Cancel, Escape and the close box.
    void reject() override;

private:
    QLabel *m_prompt;
    QLineEdit *m_nameEdit;
    QPushButton *m_acceptButton;
};
