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
    lblCopy = new QLabel(this);
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    lblCopy->setGeometry(twips(120), twips(120), twips(5160), twips(300));
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    txtNewName->setGeometry(twips(120), twips(480), twips(5160), twips(315));
    btnUpdate = makeButton(QStringLiteral("btnUpdate"), QString(), this);
    btnUpdate->setGeometry(twips(2760), twips(1080), twips(1200), twips(420));
    btnUpdate->setDefault(true);
    auto *btnCancel = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(twips(4080), twips(1080), twips(1200), twips(420));
    connect(btnUpdate, &QPushButton::clicked, this, &CalendarNameDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &CalendarNameDialog::reject);
    fitTexts(this);
    centreOnScreen(this);
}

void CalendarNameDialog::reject()
{
    txtNewName->setText(cancelMarker);
    QDialog::reject();
}

QString CalendarNameDialog::ask(const QString &title, const QString &prompt, const QString &text,
                                const QString &button, QWidget *parent)
{
    CalendarNameDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.lblCopy->setText(prompt);
    dialog.txtNewName->setText(text);
    dialog.btnUpdate->setText(button);
    // The prompt and the caption are known only now.
    fitTexts(&dialog);
    centreOnScreen(&dialog);
    dialog.txtNewName->setFocus();
    dialog.txtNewName->selectAll();
    dialog.exec();
    return dialog.txtNewName->text();
}
