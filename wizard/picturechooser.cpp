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
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr double HiMetricPerPixel = 2540.0 / 96;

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
    , selDrive(new QComboBox(this))
    , selDir(new FolderList(this))
    , selFile(new QListWidget(this))
    , frmPrevi(new QGroupBox(QStringLiteral("Picture preview"), this))
    , picPreview(new QLabel(frmPrevi))
    , lblPicInfo(new QLabel(this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , btnContinue(new QPushButton(QStringLiteral("Associate"), this))
    , btnHelp(new QToolButton(this))
    , preview(twips(4480), twips(4320), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Associate Picture..."));
    // The buttons sit below the information line, not on it.
    setFixedSize(twips(7080), twips(5415));
    selDrive->setGeometry(twips(120), twips(120), twips(2160), twips(315));
    selDir->setGeometry(twips(120), twips(520), twips(2160), twips(1980));
    selFile->setGeometry(twips(120), twips(2580), twips(2160), twips(2220));
    frmPrevi->setGeometry(twips(2400), twips(60), twips(4600), twips(4600));
    picPreview->setGeometry(twips(60), twips(220), twips(4480), twips(4320));
    lblPicInfo->setGeometry(twips(2400), twips(4680), twips(4600), twips(240));
    lblPicInfo->setAlignment(Qt::AlignCenter);
    btnHelp->setGeometry(twips(120), twips(4980), twips(375), twips(375));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnCancel->setGeometry(twips(4560), twips(4980), twips(1140), twips(375));
    btnContinue->setGeometry(twips(5820), twips(4980), twips(1140), twips(375));
    QFont bold = btnContinue->font();
    bold.setBold(true);
    btnContinue->setFont(bold);
    selDrive->setObjectName(QStringLiteral("selDrive"));
    selDir->setObjectName(QStringLiteral("selDir"));
    selFile->setObjectName(QStringLiteral("selFile"));
    picPreview->setObjectName(QStringLiteral("picPreview"));
    lblPicInfo->setObjectName(QStringLiteral("lblPicInfo"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));

    // Both lists start at the folder used last (the Pictures folder the first time), the drive
    // list at its drive.
    if (!selDir->setPath(startFolder()))
        selDir->setPath(QDir::homePath());
    fillDriveList();
    fillFileList(selDir->path());
    clearPreview();
    showPreview();

    connect(selDrive, &QComboBox::currentIndexChanged, this, [this] {
        if (!busy)
            driveChanged();
    });
    connect(selDir, &FolderList::change, this, &PictureChooser::folderChanged);
    connect(selDir, &FolderList::pressed, this, [this] { lastPressed = selDir->listIndex(); });
    connect(selFile, &QListWidget::currentRowChanged, this, [this] {
        if (!busy)
            fileClicked();
    });
    connect(selFile, &QListWidget::itemDoubleClicked, this, &PictureChooser::continueClicked);
    // Pictures saved or copied into the open folder while the chooser shows appear at once.
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &PictureChooser::refreshFiles);
    connect(btnContinue, &QPushButton::clicked, this, &PictureChooser::continueClicked);
    connect(btnCancel, &QPushButton::clicked, this, &PictureChooser::cancelClicked);
    connectHelp(btnHelp, HelpTopic::PictureChooser);
    installEventFilter(this);
    for (QWidget *control : std::initializer_list<QWidget *>{selDrive, selDir, selFile, btnCancel,
                                                             btnContinue, btnHelp})
        control->installEventFilter(this);
    fitTexts(this);
    centreOnScreen(this);
}

QString PictureChooser::folder() const
{
    return selDir->path();
}

bool PictureChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            continueClicked();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnCancel->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PictureChooser::showEvent(QShowEvent *event)
{
    fillDriveList();
    QDialog::showEvent(event);
}

void PictureChooser::reject()
{
    cancelClicked();
}

void PictureChooser::cancelClicked()
{
    hide();
}

void PictureChooser::continueClicked()
{
    if (fileFolder.isEmpty()) {
        hide();
        return;
    }
    const QString title = selectedFileName();
    const QString folder
        = fileFolder.endsWith(QLatin1Char('/')) ? fileFolder : fileFolder + QLatin1Char('/');
    hide();
    clearPreview();
    notice.clear();
    showPreview();
    emit fileChosen(folder + title, title);
}

void PictureChooser::driveChanged()
{
    const QString drive = selDrive->currentText();
    QString error;
    if (!selDir->setPath(drive, &error)) {
        showWarning(QStringLiteral("Unable to access drive ") + drive + QStringLiteral(" - ")
                    + error);
        selectDriveOf(selDir->path());
        return;
    }
    remembered.fill(0);
}

void PictureChooser::folderChanged()
{
    fillFileList(selDir->path());
    saveSetting(FolderSetting, selDir->path());
    // Nothing is remembered for a depth that was never known (before the first change).
    if (lastPressed > 0 && depthKnown(currentDepth)) {
        remembered[currentDepth - 1] = lastPressed;
        if (currentDepth < 12)
            remembered[currentDepth] = 0;
    }
    const int depth = folderDepth(selDir->path());
    if (depthKnown(depth)) {
        if (remembered[depth - 1] > 0)
            selDir->setListIndex(remembered[depth - 1]);
        currentDepth = qint16(depth);
    } else {
        currentDepth = 0;
    }
    if (selFile->currentRow() < 0 && selFile->count() > 0) {
        busy = true;
        selFile->setCurrentRow(0);
        busy = false;
    }
    fileClicked();
}

void PictureChooser::fileClicked()
{
    clearPreview();
    writeCentred(preview, palette().color(QPalette::Highlight),
                 {QStringLiteral("Loading picture...")});
    showPreview();
    picPreview->repaint();

    const QString name = selectedFileName();
    clearPreview();
    QString error;
    bool drawn = false;
    {
        BusyCursor hourglass;
        drawn = !name.isEmpty() && drawPicture(QDir(fileFolder).filePath(name), &error);
    }
    if (drawn) {
        notice.clear();
        showPreview();
        return;
    }
    clearPreview();
    lblPicInfo->clear();
    if (selFile->count() == 0)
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
    if (!loader.open(path)) {
        *error = loader.error().description;
        return false;
    }
    const QSize pixels = loader.pixelSize();
    lblPicInfo->setText(pictureKindText(int(loader.kind())) + QString::number(pixels.width())
                        + QStringLiteral(" × ") + QString::number(pixels.height())
                        + QStringLiteral(" )"));
    const QRectF placed = picturePlacement(QRectF(QPointF(0, 0), QSizeF(preview.size())),
                                           loader.extentHiMetric() / HiMetricPerPixel, true);
    const QImage image = loader.decode(placed.size().toSize());
    if (image.isNull()) {
        *error = loader.error().description;
        return false;
    }
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, image);
    return true;
}

void PictureChooser::showNotice(const QString &first, const QString &second)
{
    notice = {first, second};
    writeCentred(preview, palette().color(QPalette::Highlight), notice);
    showPreview();
}

void PictureChooser::clearPreview()
{
    preview.fill(palette().color(QPalette::Window));
}

void PictureChooser::showPreview()
{
    picPreview->setPixmap(QPixmap::fromImage(preview));
}

void PictureChooser::fillFileList(const QString &folder)
{
    if (!watcher.directories().isEmpty())
        watcher.removePaths(watcher.directories());
    watcher.addPath(folder);
    fileFolder = folder;
    busy = true;
    selFile->clear();
    selFile->addItems(picturesIn(folder));
    selFile->setCurrentRow(-1);
    busy = false;
}

void PictureChooser::refreshFiles()
{
    const QString selected = selectedFileName();
    busy = true;
    selFile->clear();
    selFile->addItems(picturesIn(fileFolder));
    const QList<QListWidgetItem *> kept = selFile->findItems(selected, Qt::MatchExactly);
    selFile->setCurrentRow(kept.isEmpty() ? (selFile->count() > 0 ? 0 : -1)
                                          : selFile->row(kept.first()));
    busy = false;
    // The preview changes only when the shown file went (or the first one came).
    if (selectedFileName() != selected)
        fileClicked();
}

QString PictureChooser::selectedFileName() const
{
    const QListWidgetItem *item = selFile->currentRow() < 0 ? nullptr : selFile->currentItem();
    return item ? item->text() : QString();
}

void PictureChooser::fillDriveList()
{
    const QStringList now = pictureDrives();
    if (now == drives)
        return;
    drives = now;
    busy = true;
    selDrive->clear();
    selDrive->addItems(drives);
    busy = false;
    selectDriveOf(selDir->path());
}

void PictureChooser::selectDriveOf(const QString &folder)
{
    busy = true;
    selDrive->setCurrentIndex(selDrive->findText(driveOf(folder, drives)));
    busy = false;
}
