#pragma once

#include <QDialog>
#include <QFileSystemWatcher>
#include <QImage>
#include <QStringList>

#include <array>

class FolderList;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The picture chooser of step four: a drive list, a folder list and the picture files of the
// open folder (kept up to date), with a preview of the selected file scaled to fit; a click
// previews a file, a double-click or Enter picks it. The association step keeps
// one chooser for the whole run and shows it modeless for each month; "Associate" and "Cancel"
// hide it, so it keeps its drive, folder and file for the next month.
class PictureChooser : public QDialog
{
    Q_OBJECT

public:
    // The file list shows only these files (any letter case).
    static const QStringList filePattern;
    // The setting that keeps the folder opened last, where the next chooser starts.
    static const QString FolderSetting;
    // Where a new chooser starts: the folder opened last if it is still there, else the user's
    // Pictures folder, else the home folder.
    static QString startFolder();

    explicit PictureChooser(QWidget *parent = nullptr);

    // The folder the folder and file lists show.
    QString folder() const;
    // The preview as last drawn, and the two lines written in it when there is no picture to
    // show (empty while a picture is shown).
    const QImage &previewImage() const { return preview; }
    const QStringList &previewNotice() const { return notice; }

    void continueClicked();
    void cancelClicked();
    void folderChanged();
    void driveChanged();
    void fileClicked();

signals:
    // "Associate": fileName is the chosen file's full path (the folder with a trailing
    // separator when no file is selected), fileTitle its name (empty when none is selected).
    // The association step connects its btnAssoc_Callback here.
    void fileChosen(const QString &fileName, const QString &fileTitle);

protected:
    // Enter anywhere in the window acts as "Associate", Escape as "Cancel".
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    // A drive mounted since the chooser was last shown appears in the drive list.
    void showEvent(QShowEvent *event) override;

private:
    void fillFileList(const QString &folder);
    // The open folder's files listed again, keeping the selected one.
    void refreshFiles();
    bool drawPicture(const QString &path, QString *error);
    void showNotice(const QString &first, const QString &second);
    void clearPreview();
    void showPreview();
    QString selectedFileName() const;
    void selectDriveOf(const QString &folder);
    void fillDriveList();

    QComboBox *selDrive;
    FolderList *selDir;
    QListWidget *selFile;
    QGroupBox *frmPrevi;
    QLabel *picPreview;
    QLabel *lblPicInfo;
    QPushButton *btnCancel;
    QPushButton *btnContinue;
    QToolButton *btnHelp;

    QFileSystemWatcher watcher; // the open folder
    QStringList drives;
    QString fileFolder;
    QImage preview;
    QStringList notice;
    // Folder-list entry remembered for each Folder depth 1 to 12 (0 = none), so that climbing
    // back to a folder highlights the subfolder that was opened from it.
    std::array<qint16, 12> remembered{};
    qint16 currentDepth = 0;
    qint16 lastPressed = 0;
    bool busy = false; // set while code changes the drive or file list
};

// The opening of the preview's information line for a picture kind.
QString pictureKindText(int kind);
