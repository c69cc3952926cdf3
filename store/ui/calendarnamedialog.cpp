/*
 * A fixed-size modal dialog with a prompt, one line of text and accept and cancel buttons, laid
 * out in twips. ask fills the dialog, shows it and returns whatever the box holds afterwards. A
 * reject first overwrites the box with cancelMarker, so callers tell a cancel from an accept by
 * comparing the result with that marker.
 */
#include "store/ui/calendarnamedialog.h"

#include "store/ui/dialogparts.h"
#include "widgets/windowlayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString CalendarNameDialog::cancelMarker = QStringLiteral("\acancel\a");

CalendarNameDialog::CalendarNameDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CalendarNameDialog"));
    setFixedSize(twips(5400), twips(1680));
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("lblCopy"));
    m_prompt->setGeometry(twips(120), twips(120), twips(5160), twips(300));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("txtNewName"));
    m_nameEdit->setGeometry(twips(120), twips(480), twips(5160), twips(315));
    // The accept caption is left empty because ask sets it for each use.
    m_acceptButton = makeButton(QStringLiteral("btnUpdate"), QString(), this);
    m_acceptButton->setGeometry(twips(2760), twips(1080), twips(1200), twips(420));
    m_acceptButton->setDefault(true);
    auto *cancelButton = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(twips(4080), twips(1080), twips(1200), twips(420));
    connect(m_acceptButton, &QPushButton::clicked, this, &CalendarNameDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &CalendarNameDialog::reject);
    fitTexts(this);
    centreOnScreen(this);
}

void CalendarNameDialog::reject()
{
    // The marker is written before QDialog::reject because ask reads the box after exec returns.
    // This way Cancel, Escape and the close box all leave the same result.
    m_nameEdit->setText(cancelMarker);
    QDialog::reject();
}

QString CalendarNameDialog::ask(const QString &title, const QString &prompt, const QString &text,
                                const QString &button, QWidget *parent)
{
    CalendarNameDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.m_prompt->setText(prompt);
    dialog.m_nameEdit->setText(text);
    dialog.m_acceptButton->setText(button);
    // The prompt and the caption are known only now.
    fitTexts(&dialog);
    centreOnScreen(&dialog);
    dialog.m_nameEdit->setFocus();
    dialog.m_nameEdit->selectAll();
    dialog.exec();
    // An accepted dialog returns the text as typed, untrimmed and possibly empty.
    return dialog.m_nameEdit->text();
}
