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
    bool userReply() const { return m_reply; }

private:
    QGroupBox *m_installedFrame;
    QGroupBox *m_offeredFrame;
    QGroupBox *m_noticeFrame;
    QLabel *m_installedVersion;
    QLabel *m_installedDate;
    QLabel *m_offeredVersion;
    QLabel *m_offeredDate;
    QLabel *m_notice;
    QPushButton *m_upgradeButton;
    QPushButton *m_abortButton;
    QPushButton *m_helpButton;
    bool m_reply = false;
};
