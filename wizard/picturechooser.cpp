#include "wizard/picturechooser.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "engine/pictureloader.h"
#include "engine/pictureobject.h"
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
#include <QStyle>
#include <QToolButton>

namespace {
constexpr double HiMetricPerPixel = 2540.0 / 96;

bool DepthKnown(int depth)
{
    return depth >= 1 && depth <= 12;
}

// Writes the lines one under the other, the block centred in the image: one line sits on the
// middle, two lie half a line above and half a line below it.
void WriteCentred(QImage &image, const QColor &colour, const QStringList &lines)
{
    QPainter painter(&image);
    painter.setFont(ArialFont(12, true));
    painter.setPen(colour);
    const int line = painter.fontMetrics().height();
    int top = (image.height() - line * int(lines.size())) / 2;
    for (const QString &text : lines) {
        painter.drawText(QRect(0, top, image.width(), line), Qt::AlignCenter, text);
        top += line;
    }
}
} // namespace

const QStringList PictureChooser::FilePattern{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                          QStringLiteral("*.jpe"), QStringLiteral("*.bmp"),
                                          QStringLiteral("*.gif"), QStringLiteral("*.rle"),
                                          QStringLiteral("*.wmf")};

QString PictureKindText(int kind)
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
    , preview(Twips(4480), Twips(4320), QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Associate Picture..."));
    setFixedSize(Twips(7080), Twips(5295));
    selDrive->setGeometry(Twips(120), Twips(120), Twips(2160), Twips(315));
    selDir->setGeometry(Twips(120), Twips(520), Twips(2160), Twips(1980));
    selFile->setGeometry(Twips(120), Twips(2580), Twips(2160), Twips(2220));
    frmPrevi->setGeometry(Twips(2400), Twips(60), Twips(4600), Twips(4600));
    picPreview->setGeometry(Twips(60), Twips(220), Twips(4480), Twips(4320));
    lblPicInfo->setGeometry(Twips(2400), Twips(4680), Twips(4600), Twips(240));
    lblPicInfo->setAlignment(Qt::AlignCenter);
    btnHelp->setGeometry(Twips(120), Twips(4860), Twips(375), Twips(375));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnCancel->setGeometry(Twips(4560), Twips(4860), Twips(1140), Twips(375));
    btnContinue->setGeometry(Twips(5820), Twips(4860), Twips(1140), Twips(375));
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

    // Both lists start at the process's current folder, the drive list at its drive.
    if (!selDir->SetPath(QDir::currentPath()))
        selDir->SetPath(QDir::homePath());
    FillDriveList();
    FillFileList(selDir->Path());
    ClearPreview();
    ShowPreview();

    connect(selDrive, &QComboBox::currentIndexChanged, this, [this] {
        if (!busy)
            selDrive_Change();
    });
    connect(selDir, &FolderList::Change, this, &PictureChooser::selDir_Change);
    connect(selDir, &FolderList::Pressed, this, [this] { lastPressed = selDir->ListIndex(); });
    connect(selFile, &QListWidget::currentRowChanged, this, [this] {
        if (!busy)
            selFile_Click();
    });
    connect(selFile, &QListWidget::itemDoubleClicked, this, &PictureChooser::btnContinue_Click);
    connect(btnContinue, &QPushButton::clicked, this, &PictureChooser::btnContinue_Click);
    connect(btnCancel, &QPushButton::clicked, this, &PictureChooser::btnCancel_Click);
    connect(btnHelp, &QToolButton::clicked, this, [] { ShowHelp(HelpTopic::PictureChooser); });
    installEventFilter(this);
    for (QWidget *control : std::initializer_list<QWidget *>{selDrive, selDir, selFile, btnCancel,
                                                             btnContinue, btnHelp})
        control->installEventFilter(this);
    CentreOnScreen(this);
}

QString PictureChooser::Folder() const
{
    return selDir->Path();
}

bool PictureChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnContinue_Click();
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
    FillDriveList();
    QDialog::showEvent(event);
}

void PictureChooser::reject()
{
    btnCancel_Click();
}

void PictureChooser::btnCancel_Click()
{
    hide();
}

void PictureChooser::btnContinue_Click()
{
    if (fileFolder.isEmpty()) {
        hide();
        return;
    }
    const QString title = SelectedFileName();
    const QString folder
        = fileFolder.endsWith(QLatin1Char('/')) ? fileFolder : fileFolder + QLatin1Char('/');
    hide();
    ClearPreview();
    notice.clear();
    ShowPreview();
    emit FileChosen(folder + title, title);
}

void PictureChooser::selDrive_Change()
{
    const QString drive = selDrive->currentText();
    QString error;
    if (!selDir->SetPath(drive, &error)) {
        ShowWarning(QStringLiteral("Unable to access drive ") + drive + QStringLiteral(" - ")
                    + error);
        SelectDriveOf(selDir->Path());
        return;
    }
    remembered.fill(0);
}

void PictureChooser::selDir_Change()
{
    FillFileList(selDir->Path());
    // Nothing is remembered for a depth that was never known (before the first change).
    if (lastPressed > 0 && DepthKnown(currentDepth)) {
        remembered[currentDepth - 1] = lastPressed;
        if (currentDepth < 12)
            remembered[currentDepth] = 0;
    }
    const int depth = FolderDepth(selDir->Path());
    if (DepthKnown(depth)) {
        if (remembered[depth - 1] > 0)
            selDir->SetListIndex(remembered[depth - 1]);
        currentDepth = qint16(depth);
    } else {
        currentDepth = 0;
    }
    if (selFile->currentRow() < 0 && selFile->count() > 0) {
        busy = true;
        selFile->setCurrentRow(0);
        busy = false;
    }
    selFile_Click();
}

void PictureChooser::selFile_Click()
{
    ClearPreview();
    WriteCentred(preview, palette().color(QPalette::Highlight),
                 {QStringLiteral("Loading picture...")});
    ShowPreview();
    picPreview->repaint();

    const QString name = SelectedFileName();
    ClearPreview();
    QString error;
    bool drawn = false;
    {
        BusyCursor hourglass;
        drawn = !name.isEmpty() && DrawPicture(QDir(fileFolder).filePath(name), &error);
    }
    if (drawn) {
        notice.clear();
        ShowPreview();
        return;
    }
    ClearPreview();
    lblPicInfo->clear();
    if (selFile->count() == 0)
        ShowNotice(QStringLiteral("Preview is not available,"),
                   QStringLiteral("there are no pictures here..."));
    else
        ShowNotice(QStringLiteral("No preview is available,"),
                   name.isEmpty() ? QStringLiteral("no picture has been selected...") : error);
}

// Draws the picture scaled to fit the preview and centred (small pictures are enlarged too),
// decoding it only at the size it is drawn.
bool PictureChooser::DrawPicture(const QString &path, QString *error)
{
    PictureLoader loader;
    if (!loader.Open(path)) {
        *error = loader.Error().description;
        return false;
    }
    const QSize pixels = loader.PixelSize();
    lblPicInfo->setText(PictureKindText(int(loader.Kind())) + QString::number(pixels.width())
                        + QStringLiteral(" × ") + QString::number(pixels.height())
                        + QStringLiteral(" )"));
    const QRectF placed = PicturePlacement(QRectF(QPointF(0, 0), QSizeF(preview.size())),
                                           loader.ExtentHiMetric() / HiMetricPerPixel, true);
    const QImage image = loader.Decode(placed.size().toSize());
    if (image.isNull()) {
        *error = loader.Error().description;
        return false;
    }
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, image);
    return true;
}

void PictureChooser::ShowNotice(const QString &first, const QString &second)
{
    notice = {first, second};
    WriteCentred(preview, palette().color(QPalette::Highlight), notice);
    ShowPreview();
}

void PictureChooser::ClearPreview()
{
    preview.fill(palette().color(QPalette::Window));
}

void PictureChooser::ShowPreview()
{
    picPreview->setPixmap(QPixmap::fromImage(preview));
}

void PictureChooser::FillFileList(const QString &folder)
{
    fileFolder = folder;
    busy = true;
    selFile->clear();
    selFile->addItems(
        QDir(folder).entryList(FilePattern, QDir::Files, QDir::Name | QDir::IgnoreCase));
    selFile->setCurrentRow(-1);
    busy = false;
}

QString PictureChooser::SelectedFileName() const
{
    const QListWidgetItem *item = selFile->currentRow() < 0 ? nullptr : selFile->currentItem();
    return item ? item->text() : QString();
}

void PictureChooser::FillDriveList()
{
    const QStringList now = PictureDrives();
    if (now == drives)
        return;
    drives = now;
    busy = true;
    selDrive->clear();
    selDrive->addItems(drives);
    busy = false;
    SelectDriveOf(selDir->Path());
}

void PictureChooser::SelectDriveOf(const QString &folder)
{
    busy = true;
    selDrive->setCurrentIndex(selDrive->findText(DriveOf(folder, drives)));
    busy = false;
}
