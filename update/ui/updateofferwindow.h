#pragma once

#include <QDialog>

struct UpdateObject;
class QGroupBox;
class QLabel;
class QPushButton;

// "An update is available!": the installed and the offered version side by side, what is new,
// and the choice to upgrade now. Shown modally; userReply() tells the choice. Its controls carry
// their names as object names (lblVers0, lblVers1, lblNotice, btnUpgrade, ...).
class UpdateOfferWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateOfferWindow(QWidget *parent = nullptr);

    // Fills in the offered program's version and date and the notice (empty for none).
    void prepareForm(const UpdateObject &offered, const QString &notice);
    // True when the user chose "Upgrade now!".
    bool userReply() const { return reply; }

private:
    QGroupBox *frmSWInfo0;
    QGroupBox *frmSWInfo1;
    QGroupBox *frmNotice;
    QLabel *lblVers0;
    QLabel *lblDate0;
    QLabel *lblVers1;
    QLabel *lblDate1;
    QLabel *lblNotice;
    QPushButton *btnUpgrade;
    QPushButton *btnAbort;
    QPushButton *btnHelp;
    bool reply = false;
};
