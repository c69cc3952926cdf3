/*
 * Runs the modeless picture chooser: the drive, folder and file lists, a preview and the Associate
 * button. A folder change refills the file list, a file selection redraws the preview, and m_busy
 * blocks the list signals while the code itself clears or refills a list, so those signals do not
 * call the handlers. The folder opened and the file associated are saved as settings for the next
 * chooser. Associate and Cancel only hide the window, so it keeps its state between showings.
 */
#include "wizard/picturechooser.h"

#include "engine/pictureloader.h"
#include "engine/pictureobject.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/support.h"
#include "widgets/helpwindow.h"
#include "widgets/windowlayout.h"
#include "wizard/drivelist.h"
#include "wizard/folderlist.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <utility>

namespace {
// 2540 / 96 is the number of hundredths of a millimetre in one pixel at 96 per inch, so an extent
// of 5080 of them is 192 pixels.
constexpr double HiMetricPerPixel = 2540.0 / 96;
constexpr int PathRowTwips = 435; // the path field's row above the lists

// Depths 1 to 12 match the twelve slots of m_rememberedRows.
bool depthKnown(int depth)
{
    return depth >= 1 && depth <= 12;
}

// Writes the lines one under the other, the block centred in the image: one line sits on the
// middle, two lie half a line above and half a line below it.
void writeCentred(QImage &image, const QColor &colour, const QStringList &lines)
{
    QPainter painter(&image);
    painter.setFont(arialFont(12, true));
    painter.setPen(colour);
    const int line = painter.fontMetrics().height();
    int top = (image.height() - line * int(lines.size())) / 2;
    for (const QString &text : lines) {
        painter.drawText(QRect(0, top, image.width(), line), Qt::AlignCenter, text);
        top += line;
    }
}
} // namespace

// Every kind the picture loader reads.
const QStringList PictureChooser::filePattern{
    QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.jpe"),
    QStringLiteral("*.png"), QStringLiteral("*.bmp"),  QStringLiteral("*.gif"),
    QStringLiteral("*.tif"), QStringLiteral("*.tiff"), QStringLiteral("*.webp"),
    QStringLiteral("*.rle"), QStringLiteral("*.wmf")};

namespace {
QStringList picturesIn(const QString &folder)
{
    return QDir(folder).entryList(PictureChooser::filePattern, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}
} // namespace

const QString PictureChooser::FolderSetting = QStringLiteral("PictureChooser/folder");
const QString PictureChooser::FileSetting = QStringLiteral("PictureChooser/file");

// Each fallback is taken only when the folder before it is empty or no longer exists.
QString PictureChooser::startFolder()
{
    const QString remembered = loadSetting(FolderSetting).toString();
    if (!remembered.isEmpty() && QDir(remembered).exists())
        return remembered;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

// Any kind outside 1 to 4 gives the question-mark label.
QString pictureKindText(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("( Picture, ");
    case 2:
        return QStringLiteral("( Metafile, ");
    case 3:
        return QStringLiteral("( Icon, ");
    case 4:
        return QStringLiteral("( ExtMetafile, ");
    default:
        return QStringLiteral("( ???, ");
    }
}

PictureChooser::PictureChooser(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_pathField(new QLineEdit(this))
    , m_driveList(new QComboBox(this))
    , m_folderList(new FolderList(this))
    , m_fileList(new QListWidget(this))
    , m_previewFrame(new QGroupBox(QStringLiteral("Picture preview"), this))
    , m_previewPicture(new QLabel(m_previewFrame))
    , m_pictureInfo(new QLabel(this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_continueButton(new QPushButton(QStringLiteral("Associate"), this))
    , m_helpButton(new QToolButton(this))
    , m_picturesButton(new QPushButton(QStringLiteral("Pictures"), this))
    , m_homeButton(new QPushButton(QStringLiteral("Home"), this))
    , m_documentsButton(new QPushButton(QStringLiteral("Documents"), this))
    , m_preview(twips(4480), twips(4320), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Associate Picture..."));
    // The path field lies above the lists and the preview, the folder shortcuts beside the help
    // button below them; the buttons sit below the information line, not on it.
    constexpr int Top = PathRowTwips;
    // Every widget below the path field is shifted down by Top, so the path field's row sits above
    // them.
    setFixedSize(twips(7080), twips(Top + 5415));
    m_pathField->setGeometry(twips(120), twips(120), twips(6840), twips(315));
    m_driveList->setGeometry(twips(120), twips(Top + 120), twips(2160), twips(315));
    m_folderList->setGeometry(twips(120), twips(Top + 520), twips(2160), twips(1980));
    m_fileList->setGeometry(twips(120), twips(Top + 2580), twips(2160), twips(2220));
    m_previewFrame->setGeometry(twips(2400), twips(Top + 60), twips(4600), twips(4600));
    // The label is exactly the preview image's size (4480 x 4320), so the image shows at one to
    // one.
    m_previewPicture->setGeometry(twips(60), twips(220), twips(4480), twips(4320));
    m_pictureInfo->setGeometry(twips(2400), twips(Top + 4680), twips(4600), twips(240));
    m_pictureInfo->setAlignment(Qt::AlignCenter);
    m_helpButton->setGeometry(twips(120), twips(Top + 4980), twips(375), twips(375));
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_picturesButton->setGeometry(twips(600), twips(Top + 4980), twips(1140), twips(375));
    m_homeButton->setGeometry(twips(1800), twips(Top + 4980), twips(1140), twips(375));
    m_documentsButton->setGeometry(twips(3000), twips(Top + 4980), twips(1140), twips(375));
    m_cancelButton->setGeometry(twips(4560), twips(Top + 4980), twips(1140), twips(375));
    m_continueButton->setGeometry(twips(5820), twips(Top + 4980), twips(1140), twips(375));
    QFont bold = m_continueButton->font();
    bold.setBold(true);
    m_continueButton->setFont(bold);
    m_pathField->setObjectName(QStringLiteral("txtPath"));
    m_picturesButton->setObjectName(QStringLiteral("btnPictures"));
    m_homeButton->setObjectName(QStringLiteral("btnHome"));
    m_documentsButton->setObjectName(QStringLiteral("btnDocuments"));
    m_driveList->setObjectName(QStringLiteral("selDrive"));
    m_folderList->setObjectName(QStringLiteral("selDir"));
    m_fileList->setObjectName(QStringLiteral("selFile"));
    m_previewPicture->setObjectName(QStringLiteral("picPreview"));
    m_pictureInfo->setObjectName(QStringLiteral("lblPicInfo"));
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_helpButton->setObjectName(QStringLiteral("btnHelp"));

    // Both lists start at the folder used last (the Pictures folder the first time), the drive
    // list at its drive.
    if (!m_folderList->setPath(startFolder()))
        m_folderList->setPath(QDir::homePath());
    // The drive list is filled before the folder's drive is selected, because selectDriveOf
    // searches m_drives.
    fillDriveList();
    fillFileList(m_folderList->path());
    // The preview starts out as a blank panel in the window colour.
    clearPreview();
    showPreview();
    addShortcut(m_picturesButton,
                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    addShortcut(m_homeButton, QDir::homePath());
    addShortcut(m_documentsButton,
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    // The handlers run only for the user's changes; m_busy is set while the code itself refills or
    // reselects these lists.
    connect(m_driveList, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_busy)
            driveChanged();
    });
    connect(m_folderList, &FolderList::change, this, &PictureChooser::folderChanged);
    connect(m_folderList, &FolderList::pressed, this,
            [this] { m_lastPressed = m_folderList->listIndex(); });
    connect(m_fileList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_busy)
            fileClicked();
    });
    connect(m_fileList, &QListWidget::itemDoubleClicked, this, &PictureChooser::continueClicked);
    // Pictures saved or copied into the open folder while the chooser shows appear at once.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PictureChooser::refreshFiles);
    connect(m_continueButton, &QPushButton::clicked, this, &PictureChooser::continueClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PictureChooser::cancelClicked);
    connectHelp(m_helpButton, HelpTopic::PictureChooser);
    // The filter sits on the dialog and on each control, so Enter and Escape are caught before a
    // control acts on them itself.
    installEventFilter(this);
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_pathField, m_driveList, m_folderList, m_fileList, m_cancelButton, m_continueButton,
             m_helpButton, m_picturesButton, m_homeButton, m_documentsButton})
        control->installEventFilter(this);
    // The picture associated last is selected again, with its preview, in its own folder.
    const QFileInfo last(loadSetting(FileSetting).toString());
    // The last file is selected only when it lies in the folder the chooser opened; otherwise
    // nothing is selected.
    if (last.absolutePath() == m_folderList->path())
        selectFile(last.fileName());
    showAssociateState();
    fitTexts(this);
    centreOnScreen(this);
}

QString PictureChooser::folder() const
{
    return m_folderList->path();
}

bool PictureChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter outside the path field goes to continueClicked, which does nothing while Associate
        // is disabled.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the path field opens the folder typed there.
            if (watched == m_pathField)
                pathEntered();
            else
                continueClicked();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_cancelButton->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PictureChooser::showEvent(QShowEvent *event)
{
    fillDriveList();
    // Shown again for another month, the chooser previews the file it kept selected.
    if (m_previewCleared && !selectedFileName().isEmpty())
        fileClicked();
    QDialog::showEvent(event);
}

void PictureChooser::reject()
{
    // Closing the window, like Cancel, only hides it, so the chooser is kept for the next month.
    cancelClicked();
}

void PictureChooser::cancelClicked()
{
    hide();
}

void PictureChooser::continueClicked()
{
    // Without a file there is nothing to associate: the chooser stays for one to be picked.
    if (!m_continueButton->isEnabled())
        return;
    const QString title = selectedFileName();
    // Example: folder /pics with x.jpg gives /pics/x.jpg, and root / already ends in a separator,
    // giving /x.jpg.
    const QString folder
        = m_fileFolder.endsWith(QLatin1Char('/')) ? m_fileFolder : m_fileFolder + QLatin1Char('/');
    hide();
    // The preview and its notice are cleared before the signal goes out; showEvent draws the
    // preview again the next time the chooser is shown.
    clearPreview();
    m_notice.clear();
    showPreview();
    m_previewCleared = true;
    // The file is saved before fileChosen is emitted, so the setting is already written when the
    // association step handles the signal.
    saveSetting(FileSetting, folder + title);
    emit fileChosen(folder + title, title);
}

void PictureChooser::pathEntered()
{
    // A leading ~ is replaced only when a separator or nothing follows it, and a relative path is
    // taken from the home folder: "Pictures" opens the Pictures folder in home.
    const QFileInfo typed(
        QDir::cleanPath(QDir::home().absoluteFilePath(m_pathField->text().trimmed().replace(
            QRegularExpression(QStringLiteral("^~(?=/|$)")), QDir::homePath()))));
    // A picture's own path opens its folder with the picture selected.
    const bool file = typed.isFile();
    const QString folder = file ? typed.absolutePath() : typed.absoluteFilePath();
    // On failure the field keeps its text and the focus, so the path can be corrected.
    if (!jumpTo(folder)) {
        m_pathField->setFocus();
        return;
    }
    if (file)
        selectFile(typed.fileName());
    m_fileList->setFocus();
}

bool PictureChooser::jumpTo(const QString &folder)
{
    // The subfolder pressed last belongs to the folder left, not to the one opened here.
    // Nor does anything remembered from the way down to the folder left.
    m_lastPressed = 0;
    // The remembered rows are taken out first and put back only when the folder cannot be opened.
    const auto remembered = std::exchange(m_rememberedRows, {});
    QString error;
    if (!m_folderList->setPath(folder, &error)) {
        m_rememberedRows = remembered;
        showWarning(QStringLiteral("Unable to open the folder ") + folder + QStringLiteral(" - ")
                    + error);
        return false;
    }
    selectDriveOf(m_folderList->path());
    return true;
}

void PictureChooser::addShortcut(QPushButton *button, const QString &folder)
{
    button->setToolTip(folder);
    button->setEnabled(!folder.isEmpty() && QDir(folder).exists());
    // The folder is captured by value, so each button opens the folder it was given.
    connect(button, &QPushButton::clicked, this, [this, folder] { jumpTo(folder); });
}

void PictureChooser::selectFile(const QString &name)
{
    const QList<QListWidgetItem *> found = m_fileList->findItems(name, Qt::MatchExactly);
    // A name no longer listed leaves the selection as it is and only updates Associate.
    if (found.isEmpty()) {
        showAssociateState();
        return;
    }
    // Changing the current row fires currentRowChanged, which previews the file; choosing the row
    // that is already current fires nothing.
    m_fileList->setCurrentItem(found.first());
}

void PictureChooser::driveChanged()
{
    const QString drive = m_driveList->currentText();
    QString error;
    // On failure the drive list goes back to the drive of the folder still open.
    if (!m_folderList->setPath(drive, &error)) {
        showWarning(QStringLiteral("Unable to access drive ") + drive + QStringLiteral(" - ")
                    + error);
        selectDriveOf(m_folderList->path());
        return;
    }
    // A new drive makes every remembered row meaningless.
    m_rememberedRows.fill(0);
}

void PictureChooser::folderChanged()
{
    // fillFileList is called first, so the list of the new folder is shown before the remembered
    // rows and the first file are applied to it.
    fillFileList(m_folderList->path());
    saveSetting(FolderSetting, m_folderList->path());
    // Nothing is remembered for a depth that was never known (before the first change).
    if (m_lastPressed > 0 && depthKnown(m_currentDepth)) {
        m_rememberedRows[m_currentDepth - 1] = m_lastPressed;
        // At depth 12 there is no deeper slot to clear.
        if (m_currentDepth < 12)
            m_rememberedRows[m_currentDepth] = 0;
    }
    const int depth = folderDepth(m_folderList->path());
    if (depthKnown(depth)) {
        if (m_rememberedRows[depth - 1] > 0)
            m_folderList->setListIndex(m_rememberedRows[depth - 1]);
        m_currentDepth = qint16(depth);
    } else {
        m_currentDepth = 0;
    }
    if (m_fileList->currentRow() < 0 && m_fileList->count() > 0) {
        // The first file is selected quietly; the single fileClicked call below then draws its
        // preview.
        m_busy = true;
        m_fileList->setCurrentRow(0);
        m_busy = false;
    }
    fileClicked();
}

void PictureChooser::fileClicked()
{
    m_previewCleared = false;
    clearPreview();
    // repaint draws the loading notice at once, because the decode below blocks the event loop
    // until it ends.
    writeCentred(m_preview, palette().color(QPalette::Highlight),
                 {QStringLiteral("Loading picture...")});
    showPreview();
    m_previewPicture->repaint();

    const QString name = selectedFileName();
    // The loading notice is wiped before the picture is drawn over the preview.
    clearPreview();
    QString error;
    bool drawn = false;
    {
        // The busy cursor lasts only for the loading and decoding.
        BusyCursor hourglass;
        drawn = !name.isEmpty() && drawPicture(QDir(m_fileFolder).filePath(name), &error);
    }
    showAssociateState();
    if (drawn) {
        m_notice.clear();
        showPreview();
        return;
    }
    clearPreview();
    m_pictureInfo->clear();
    // The notice tells an empty folder apart from a missing selection and from a file that failed,
    // whose loader error it shows.
    if (m_fileList->count() == 0)
        showNotice(QStringLiteral("Preview is not available,"),
                   QStringLiteral("there are no pictures here..."));
    else
        showNotice(QStringLiteral("No preview is available,"),
                   name.isEmpty() ? QStringLiteral("no picture has been selected...") : error);
}

// Draws the picture scaled to fit the preview and centred (small pictures are enlarged too),
// decoding it only at the size it is drawn.
bool PictureChooser::drawPicture(const QString &path, QString *error)
{
    PictureLoader loader;
    // error must not be null, since both failure paths write to it without a check.
    if (!loader.open(path)) {
        *error = loader.error().description;
        return false;
    }
    const QSize pixels = loader.pixelSize();
    m_pictureInfo->setText(pictureKindText(int(loader.kind())) + QString::number(pixels.width())
                           + QStringLiteral(" × ") + QString::number(pixels.height())
                           + QStringLiteral(" )"));
    // The picture's size in pixels at 96 per inch, taken from its extent in hundredths of a
    // millimetre, sets how it is placed in the preview.
    const QRectF placed = picturePlacement(QRectF(QPointF(0, 0), QSizeF(m_preview.size())),
                                           loader.extentHiMetric() / HiMetricPerPixel, true);
    // Decoding at the placed size avoids decoding the full image only to shrink it.
    const QImage image = loader.decode(placed.size().toSize());
    if (image.isNull()) {
        *error = loader.error().description;
        return false;
    }
    QPainter painter(&m_preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, image);
    return true;
}

void PictureChooser::showNotice(const QString &first, const QString &second)
{
    // The notice is kept so that previewNotice reports it. It is written over the current image,
    // so callers clear the preview first.
    m_notice = {first, second};
    writeCentred(m_preview, palette().color(QPalette::Highlight), m_notice);
    showPreview();
}

void PictureChooser::clearPreview()
{
    m_preview.fill(palette().color(QPalette::Window));
}

void PictureChooser::showPreview()
{
    m_previewPicture->setPixmap(QPixmap::fromImage(m_preview));
}

void PictureChooser::fillFileList(const QString &folder)
{
    // Only the open folder is watched; the old one is removed before the new one is added.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_watcher.addPath(folder);
    m_fileFolder = folder;
    m_busy = true;
    m_fileList->clear();
    addFileItems(picturesIn(folder));
    // A new folder starts with no file selected, and Associate is disabled until one is picked.
    m_fileList->setCurrentRow(-1);
    m_busy = false;
    m_pathField->setText(folder);
    m_pathField->setToolTip(folder);
    showAssociateState();
}

// Names too long for the list are read in full from their tooltips.
void PictureChooser::addFileItems(const QStringList &names)
{
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, m_fileList);
        item->setToolTip(QDir(m_fileFolder).filePath(name));
    }
}

void PictureChooser::showAssociateState()
{
    m_continueButton->setEnabled(!selectedFileName().isEmpty());
}

void PictureChooser::refreshFiles()
{
    const QString selected = selectedFileName();
    m_busy = true;
    m_fileList->clear();
    addFileItems(picturesIn(m_fileFolder));
    // The selection is kept by name; if the selected file is gone, the first file is selected, or
    // nothing when the list is empty.
    const QList<QListWidgetItem *> kept = m_fileList->findItems(selected, Qt::MatchExactly);
    m_fileList->setCurrentRow(kept.isEmpty() ? (m_fileList->count() > 0 ? 0 : -1)
                                             : m_fileList->row(kept.first()));
    m_busy = false;
    showAssociateState();
    // The preview changes only when the shown file went (or the first one came).
    if (selectedFileName() != selected)
        fileClicked();
}

QString PictureChooser::selectedFileName() const
{
    const QListWidgetItem *item
        = m_fileList->currentRow() < 0 ? nullptr : m_fileList->currentItem();
    return item ? item->text() : QString();
}

void PictureChooser::fillDriveList()
{
    const QStringList now = pictureDrives();
    // An unchanged drive list is left as it is, so its selection does not move.
    if (now == m_drives)
        return;
    m_drives = now;
    m_busy = true;
    m_driveList->clear();
    m_driveList->addItems(m_drives);
    // Each entry's tooltip shows the drive's full text, in case the list is too narrow to show it.
    for (int i = 0; i < m_driveList->count(); ++i)
        m_driveList->setItemData(i, m_drives[i], Qt::ToolTipRole);
    m_busy = false;
    selectDriveOf(m_folderList->path());
}

void PictureChooser::selectDriveOf(const QString &folder)
{
    m_busy = true;
    // A drive that cannot be found gives index -1, which leaves the drive list with no entry
    // selected.
    m_driveList->setCurrentIndex(m_driveList->findText(driveOf(folder, m_drives)));
    m_busy = false;
}
