#pragma once

#include <QDate>
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// "An update is available!": the installed and the offered version side by side, what is new,
// and the choice to upgrade now. Shown modally; UserReply tells the choice. Its controls carry
// their names as object names (lblVers0, lblVers1, lblNotice, btnUpgrade, ...).
class UpdateOfferWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateOfferWindow(QWidget *parent = nullptr);

    void prepareForm(int UpdVMaj, int UpdVMin, const QDate &UpdDate, const QString &UpdNote);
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
