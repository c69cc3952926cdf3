#include "store/ui/calendarnamedialog.h"

#include "widgets/windowlayout.h"
#include "store/ui/dialogparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString CalendarNameDialog::CancelMarker = QStringLiteral("\acancel\a");

CalendarNameDialog::CalendarNameDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CalendarNameDialog"));
    setFixedSize(Twips(5400), Twips(1680));
    lblCopy = new QLabel(this);
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    lblCopy->setGeometry(Twips(120), Twips(120), Twips(5160), Twips(300));
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    txtNewName->setGeometry(Twips(120), Twips(480), Twips(5160), Twips(315));
    btnUpdate = MakeButton(QStringLiteral("btnUpdate"), QString(), this);
    btnUpdate->setGeometry(Twips(2760), Twips(1080), Twips(1200), Twips(420));
    btnUpdate->setDefault(true);
    auto *btnCancel = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(Twips(4080), Twips(1080), Twips(1200), Twips(420));
    connect(btnUpdate, &QPushButton::clicked, this, &CalendarNameDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &CalendarNameDialog::reject);
    CentreOnScreen(this);
}

void CalendarNameDialog::reject()
{
    txtNewName->setText(CancelMarker);
    QDialog::reject();
}

QString CalendarNameDialog::Ask(const QString &title, const QString &prompt, const QString &text,
                     const QString &button, QWidget *parent)
{
    CalendarNameDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.lblCopy->setText(prompt);
    dialog.txtNewName->setText(text);
    dialog.btnUpdate->setText(button);
    dialog.txtNewName->setFocus();
    dialog.txtNewName->selectAll();
    dialog.exec();
    return dialog.txtNewName->text();
}
