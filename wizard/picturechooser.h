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
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The picture chooser of step four: a drive list, a folder list and the picture files of the
// open folder (kept up to date), with a preview of the selected file scaled to fit; a click
// previews a file, a double-click or Enter picks it. A path field and buttons for the Pictures,
// home and Documents folders open a folder directly; "Associate" is offered only while a file is
// selected. The association step keeps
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
    // The setting that keeps the file associated last (its full path), selected again when the
    // next chooser starts in its folder.
    static const QString FileSetting;
    // Where a new chooser starts: the folder opened last if it is still there, else the user's
    // Pictures folder, else the home folder.
    static QString startFolder();

    explicit PictureChooser(QWidget *parent = nullptr);

    // The folder the folder and file lists show.
    QString folder() const;
    // The preview as last drawn, and the two lines written in it when there is no picture to
    // show (empty while a picture is shown).
    const QImage &previewImage() const { return m_preview; }
    const QStringList &previewNotice() const { return m_notice; }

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

private slots:
    void continueClicked();
    void cancelClicked();
    void folderChanged();
    void driveChanged();
    void fileClicked();
    void pathEntered();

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
    // Opens a folder away from the one open (typed, or a shortcut); one that cannot be listed
    // is told with the system's description, and false returned.
    bool jumpTo(const QString &folder);
    void addShortcut(QPushButton *button, const QString &folder);
    void selectFile(const QString &name);
    void addFileItems(const QStringList &names);
    // "Associate" is offered exactly while a file is selected.
    void showAssociateState();

    QLineEdit *m_pathField;
    QComboBox *m_driveList;
    FolderList *m_folderList;
    QListWidget *m_fileList;
    QGroupBox *m_previewFrame;
    QLabel *m_previewPicture;
    QLabel *m_pictureInfo;
    QPushButton *m_cancelButton;
    QPushButton *m_continueButton;
    QToolButton *m_helpButton;
    QPushButton *m_picturesButton;
    QPushButton *m_homeButton;
    QPushButton *m_documentsButton;

    QFileSystemWatcher m_watcher; // the open folder
    QStringList m_drives;
    QString m_fileFolder;
    QImage m_preview;
    QStringList m_notice;
    // Folder-list entry remembered for each Folder depth 1 to 12 (0 = none), so that climbing
    // back to a folder highlights the subfolder that was opened from it.
    std::array<qint16, 12> m_rememberedRows{};
    qint16 m_currentDepth = 0;
    qint16 m_lastPressed = 0;
    bool m_busy = false;           // set while code changes the drive or file list
    bool m_previewCleared = false; // by "Associate", so the next showing draws it again
};

// The opening of the preview's information line for a picture kind.
QString pictureKindText(int kind);
