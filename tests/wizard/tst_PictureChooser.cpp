#include "platform/support.h"
#include "widgets/windowlayout.h"
#include "tests/support/scriptedmessages.h"
#include "wizard/drivelist.h"
#include "wizard/folderlist.h"
#include "wizard/picturechooser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QString Fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/engine/") + name;
}

void WritePicture(const QString &path, QSize size, Qt::GlobalColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY2(image.save(path), qPrintable(path));
}

void MakePath(const QString &path)
{
    QVERIFY2(QDir().mkpath(path), qPrintable(path));
}

// The chooser as the association step shows it: started in the process's current folder,
// which is the given folder for the test's lifetime.
struct Chooser {
    explicit Chooser(const QString &folder)
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
        window = std::make_unique<PictureChooser>();
        QObject::connect(window.get(), &PictureChooser::FileChosen,
                         [this](const QString &name, const QString &title) {
                             chosen.append({name, title});
                         });
        window->show();
    }
    ~Chooser() { QDir::setCurrent(previous); }

    template<typename T> T *Control(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QListWidget *Files() const { return Control<QListWidget>("selFile"); }
    FolderList *Folders() const { return Control<FolderList>("selDir"); }
    QString Info() const { return Control<QLabel>("lblPicInfo")->text(); }

    QStringList FileNames() const
    {
        QStringList names;
        for (int row = 0; row < Files()->count(); ++row)
            names.append(Files()->item(row)->text());
        return names;
    }
    QString SelectedFile() const
    {
        return Files()->currentItem() ? Files()->currentItem()->text() : QString();
    }
    void ClickFile(const QString &name, bool twice = false) const
    {
        const auto found = Files()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        const QPoint at = Files()->visualItemRect(found.first()).center();
        QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(Files()->viewport(), Qt::LeftButton, {}, at);
    }
    // Presses a folder-list entry, and double-clicks it to open it.
    void PressFolder(int index, bool open = true) const
    {
        FolderList *list = Folders();
        const int row = list->count() - list->SubfolderCount() + index;
        QVERIFY(row >= 0 && row < list->count());
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (open)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    int SubfolderIndex(const QString &name) const
    {
        for (int index = 0; index < Folders()->SubfolderCount(); ++index)
            if (QFileInfo(Folders()->PathAt(index)).fileName() == name)
                return index;
        return -100;
    }
    // Red pixels of the preview at the points, as a string to compare.
    QString Reds(const QList<QPointF> &points) const
    {
        QString marks;
        for (const QPointF &point : points)
            marks += qRed(window->PreviewImage().pixel(point.toPoint())) > 200
                             && qGreen(window->PreviewImage().pixel(point.toPoint())) < 60
                         ? QLatin1Char('R')
                         : QLatin1Char('.');
        return marks;
    }

    QString previous;
    ScriptedMessages messages;
    std::unique_ptr<PictureChooser> window;
    QList<QStringList> chosen;
};

// HOME pointed elsewhere for the test's lifetime.
struct HomeAt {
    explicit HomeAt(const QString &path)
        : saved(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(path));
    }
    ~HomeAt() { qputenv("HOME", saved); }
    QByteArray saved;
};

} // namespace

class tst_PictureChooser : public QObject
{
    Q_OBJECT

private slots:
    void windowStartsInTheCurrentFolder();
    void fileListShowsOnlyPictures();
    void previewOfEachFile_data();
    void previewOfEachFile();
    void pictureIsScaledToFitAndCentred_data();
    void pictureIsScaledToFitAndCentred();
    void noticesWithoutAPicture_data();
    void noticesWithoutAPicture();
    void associateHandsTheFileBack_data();
    void associateHandsTheFileBack();
    void hidingKeepsFolderAndFile_data();
    void hidingKeepsFolderAndFile();
    void climbingBackHighlightsTheOpenedSubfolder_data();
    void climbingBackHighlightsTheOpenedSubfolder();
    void folderDepth_data();
    void folderDepth();
    void drives();
};

void tst_PictureChooser::windowStartsInTheCurrentFolder()
{
    QTemporaryDir dir;
    WritePicture(dir.filePath(QStringLiteral("a.bmp")), {8, 8});
    int topic = 0;
    InstallHelpViewer([&topic](int shown) { topic = shown; });
    Chooser chooser(dir.path());
    PictureChooser &window = *chooser.window;

    QCOMPARE(window.windowTitle(), QStringLiteral("Associate Picture..."));
    QCOMPARE(window.size(), QSize(Twips(7080), Twips(5295)));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(
        !(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(chooser.Control<QGroupBox>("")->title(), QStringLiteral("Picture preview"));
    auto *associate = chooser.Control<QPushButton>("btnContinue");
    QCOMPARE(associate->text(), QStringLiteral("Associate"));
    QVERIFY(associate->font().bold());
    QCOMPARE(chooser.Control<QPushButton>("btnCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(chooser.Info(), QString());

    QCOMPARE(window.Folder(), QDir(dir.path()).canonicalPath());
    QCOMPARE(chooser.Folders()->ListIndex(), -1);
    QCOMPARE(chooser.Control<QComboBox>("selDrive")->currentText(),
             DriveOf(window.Folder(), PictureDrives()));
    QCOMPARE(chooser.FileNames(), QStringList{QStringLiteral("a.bmp")});
    QCOMPARE(chooser.SelectedFile(), QString());

    QTest::mouseClick(chooser.Control<QToolButton>("btnHelp"), Qt::LeftButton);
    QCOMPARE(topic, 206);
    InstallHelpViewer({});
}

void tst_PictureChooser::fileListShowsOnlyPictures()
{
    QTemporaryDir dir;
    for (const char *name : {"b.JPG", "a.jpeg", "c.jpe", "d.bmp", "E.gif", "f.rle", "g.wmf",
                             "h.png", "notes.txt", "jpg"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    MakePath(dir.filePath(QStringLiteral("folder.jpg")));
    Chooser chooser(dir.path());
    QCOMPARE(PictureChooser::FilePattern.join(QLatin1Char(';')),
             QStringLiteral("*.jpg;*.jpeg;*.jpe;*.bmp;*.gif;*.rle;*.wmf"));
    QCOMPARE(chooser.FileNames(),
             QStringList({"a.jpeg", "b.JPG", "c.jpe", "d.bmp", "E.gif", "f.rle", "g.wmf"}));
}

void tst_PictureChooser::previewOfEachFile_data()
{
    QTest::addColumn<QString>("source"); // a fixture, or empty for a 640 x 480 photo
    QTest::addColumn<QString>("info");
    QTest::addColumn<QStringList>("notice");
    QTest::addRow("photo") << QString() << QStringLiteral("( Picture, 640 × 480 )")
                           << QStringList();
    QTest::addRow("EXIF-rotated photo") << QStringLiteral("exif_rotated.jpg")
                                        << QStringLiteral("( Picture, 20 × 40 )") << QStringList();
    QTest::addRow("metafile") << QStringLiteral("drawing.wmf")
                              << QStringLiteral("( Metafile, 192 × 96 )") << QStringList();
    QTest::addRow("corrupt photo") << QStringLiteral("corrupt.jpg") << QString()
                                   << QStringList({"No preview is available,", "Unknown error"});
    QTest::addRow("not a picture")
        << QStringLiteral("not_a_picture.jpg") << QString()
        << QStringList({"No preview is available,", "Unsupported image format"});
}

// The information line, or the two-line notice with the loader's description.
void tst_PictureChooser::previewOfEachFile()
{
    QFETCH(QString, source);
    QFETCH(QString, info);
    QFETCH(QStringList, notice);
    QTemporaryDir dir;
    const QString name = source.isEmpty() ? QStringLiteral("photo.jpg") : source;
    if (source.isEmpty())
        WritePicture(dir.filePath(name), {640, 480}, Qt::blue);
    else
        QVERIFY(QFile::copy(Fixture(source), dir.filePath(name)));
    Chooser chooser(dir.path());

    chooser.ClickFile(name);
    QCOMPARE(chooser.Info(), info);
    QCOMPARE(chooser.window->PreviewNotice(), notice);
}

void tst_PictureChooser::pictureIsScaledToFitAndCentred_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("drawn"); // in the preview's 299 x 288 pixels
    QTest::addRow("small and wide, enlarged") << QSize(100, 50) << QRectF(0, 69.25, 299, 149.5);
    QTest::addRow("small and tall, enlarged") << QSize(30, 60) << QRectF(77.5, 0, 144, 288);
    QTest::addRow("large, reduced") << QSize(1200, 300) << QRectF(0, 106.625, 299, 74.75);
}

void tst_PictureChooser::pictureIsScaledToFitAndCentred()
{
    QFETCH(QSize, size);
    QFETCH(QRectF, drawn);
    QTemporaryDir dir;
    WritePicture(dir.filePath(QStringLiteral("red.bmp")), size);
    Chooser chooser(dir.path());
    chooser.ClickFile(QStringLiteral("red.bmp"));
    QCOMPARE(chooser.window->PreviewImage().size(), QSize(299, 288));

    const QRectF inside = drawn.adjusted(2, 2, -2, -2);
    QCOMPARE(chooser.Reds({inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                           inside.bottomRight(), inside.center()}),
             QStringLiteral("RRRRR"));
    // The picture fills one side; on the other the preview stays empty beside it.
    const QPointF beside = drawn.top() > 3 ? QPointF(drawn.center().x(), drawn.top() - 3)
                                           : QPointF(drawn.left() - 3, drawn.center().y());
    QCOMPARE(chooser.Reds({beside}), QStringLiteral("."));
}

void tst_PictureChooser::noticesWithoutAPicture_data()
{
    QTest::addColumn<bool>("withPictures");
    QTest::addColumn<QStringList>("notice");
    QTest::addRow("folder without pictures")
        << false << QStringList({"Preview is not available,", "there are no pictures here..."});
    QTest::addRow("nothing selected")
        << true << QStringList({"No preview is available,", "no picture has been selected..."});
}

void tst_PictureChooser::noticesWithoutAPicture()
{
    QFETCH(bool, withPictures);
    QFETCH(QStringList, notice);
    QTemporaryDir dir;
    WritePicture(dir.filePath(QStringLiteral("a.bmp")), {10, 10});
    const QString sub = dir.filePath(QStringLiteral("Notes"));
    MakePath(sub);
    QFile(QDir(sub).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    Chooser chooser(dir.path());
    chooser.ClickFile(QStringLiteral("a.bmp"));
    QVERIFY(!chooser.Info().isEmpty());

    if (withPictures) {
        chooser.Files()->setCurrentRow(-1);
        chooser.window->selFile_Click();
    } else {
        chooser.PressFolder(0);
        QCOMPARE(chooser.window->Folder(), QDir(sub).canonicalPath());
        QCOMPARE(chooser.FileNames(), QStringList());
    }
    QCOMPARE(chooser.window->PreviewNotice(), notice);
    QCOMPARE(chooser.Info(), QString());
    // The notice is written in the highlight colour across the preview's middle.
    const QImage &preview = chooser.window->PreviewImage();
    const QRgb highlight = chooser.window->palette().color(QPalette::Highlight).rgb();
    int written = 0;
    for (int x = 0; x < preview.width(); ++x)
        for (int y = preview.height() / 2 - 20; y < preview.height() / 2 + 20; ++y)
            written += preview.pixel(x, y) == highlight;
    QVERIFY2(written > 100, qPrintable(QString::number(written)));
}

void tst_PictureChooser::associateHandsTheFileBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::addRow("Associate button") << QStringLiteral("button") << QStringLiteral("b.jpg");
    QTest::addRow("Enter") << QStringLiteral("enter") << QStringLiteral("b.jpg");
    QTest::addRow("double-click") << QStringLiteral("double") << QStringLiteral("b.jpg");
    QTest::addRow("nothing selected") << QStringLiteral("button") << QString();
}

void tst_PictureChooser::associateHandsTheFileBack()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    QTemporaryDir dir;
    WritePicture(dir.filePath(QStringLiteral("a.jpg")), {10, 10});
    WritePicture(dir.filePath(QStringLiteral("b.jpg")), {10, 10});
    Chooser chooser(dir.path());
    if (!title.isEmpty())
        chooser.ClickFile(title, how == QLatin1String("double"));
    if (how == QLatin1String("button"))
        QTest::mouseClick(chooser.Control<QPushButton>("btnContinue"), Qt::LeftButton);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(chooser.Files(), Qt::Key_Return);

    const QString folder = QDir(dir.path()).canonicalPath();
    QCOMPARE(chooser.chosen, QList<QStringList>({{folder + QLatin1Char('/') + title, title}}));
    QVERIFY(chooser.window->isHidden());
    QCOMPARE(chooser.window->PreviewNotice(), QStringList());
    const QImage &preview = chooser.window->PreviewImage();
    QCOMPARE(preview.pixel(150, 144), preview.pixel(0, 0));
}

void tst_PictureChooser::hidingKeepsFolderAndFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("chosen");
    QTest::addRow("Cancel") << QStringLiteral("cancel") << 0;
    QTest::addRow("Escape") << QStringLiteral("escape") << 0;
    QTest::addRow("close box") << QStringLiteral("close") << 0;
    QTest::addRow("Associate") << QStringLiteral("associate") << 1;
}

void tst_PictureChooser::hidingKeepsFolderAndFile()
{
    QFETCH(QString, how);
    QFETCH(int, chosen);
    QTemporaryDir dir;
    const QString photos = dir.filePath(QStringLiteral("Photos"));
    MakePath(photos);
    for (const char *name : {"jan.jpg", "feb.jpg", "mar.jpg"})
        WritePicture(QDir(photos).filePath(QLatin1String(name)), {12, 9});
    Chooser chooser(dir.path());
    chooser.PressFolder(0);
    chooser.ClickFile(QStringLiteral("jan.jpg"));

    if (how == QLatin1String("cancel"))
        QTest::mouseClick(chooser.Control<QPushButton>("btnCancel"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(chooser.Files(), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        chooser.window->close();
    else
        QTest::keyClick(chooser.Folders(), Qt::Key_Enter);
    QVERIFY(chooser.window->isHidden());
    QCOMPARE(chooser.chosen.size(), chosen);

    chooser.window->show();
    QCOMPARE(chooser.window->Folder(), QDir(photos).canonicalPath());
    QCOMPARE(chooser.SelectedFile(), QStringLiteral("jan.jpg"));
}

void tst_PictureChooser::climbingBackHighlightsTheOpenedSubfolder_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("highlighted");
    QTest::addRow("third subfolder") << QStringLiteral("2008") << 2;
    QTest::addRow("first subfolder, never remembered") << QStringLiteral("2006") << -1;
}

// Photos holds 2006, 2007 and 2008: going into one of them and back up to Photos highlights
// the one that was opened.
void tst_PictureChooser::climbingBackHighlightsTheOpenedSubfolder()
{
    QFETCH(QString, opened);
    QFETCH(int, highlighted);
    QTemporaryDir dir;
    for (const char *year : {"2006", "2007", "2008"})
        MakePath(dir.filePath(QStringLiteral("Photos/") + QLatin1String(year)));
    MakePath(dir.filePath(QStringLiteral("Alps")));
    Chooser chooser(dir.path());

    chooser.PressFolder(chooser.SubfolderIndex(QStringLiteral("Photos")));
    chooser.PressFolder(chooser.SubfolderIndex(opened));
    QCOMPARE(QFileInfo(chooser.window->Folder()).fileName(), opened);
    chooser.PressFolder(-2);
    QCOMPARE(QFileInfo(chooser.window->Folder()).fileName(), QStringLiteral("Photos"));
    QCOMPARE(chooser.Folders()->ListIndex(), highlighted);

    // Highlighting does not open: the list still shows Photos' subfolders.
    QCOMPARE(chooser.Folders()->SubfolderCount(), 3);
}

void tst_PictureChooser::folderDepth_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("depth");
    QTest::addRow("root") << QStringLiteral("/") << 1;
    QTest::addRow("folder on the root") << QStringLiteral("/Photos") << 2;
    QTest::addRow("one further") << QStringLiteral("/Photos/2008") << 3;
    QTest::addRow("trailing separator") << QStringLiteral("/Photos/2008/") << 3;
}

// The root has a depth of its own, so that a subfolder remembered at the root is not
// highlighted in the first folder below it.
void tst_PictureChooser::folderDepth()
{
    QFETCH(QString, folder);
    QFETCH(int, depth);
    QCOMPARE(FolderDepth(folder), depth);
}

// The drive list holds the root and the home folder; a drive that cannot be read is
// reported and the list goes back to the drive of the open folder.
void tst_PictureChooser::drives()
{
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).canonicalPath() + QStringLiteral("/home");
    MakePath(home);
    const QString work = dir.filePath(QStringLiteral("work"));
    MakePath(work);
    HomeAt at(home);
    Chooser chooser(work);
    auto *drive = chooser.Control<QComboBox>("selDrive");
    QCOMPARE(drive->itemText(0), QStringLiteral("/"));
    QCOMPARE(drive->itemText(1), home);
    QCOMPARE(drive->currentText(), QStringLiteral("/"));

    QVERIFY(QDir(home).removeRecursively());
    drive->setCurrentIndex(1);
    QCOMPARE(chooser.messages.Texts(),
             QStringList{QStringLiteral("Unable to access drive ") + home
                         + QStringLiteral(" - No such file or directory")});
    QCOMPARE(chooser.messages.shown.first().icon, MessageIcon::Warning);
    QCOMPARE(drive->currentText(), QStringLiteral("/"));
    QCOMPARE(chooser.window->Folder(), QDir(work).canonicalPath());

    MakePath(home);
    WritePicture(QDir(home).filePath(QStringLiteral("me.bmp")), {4, 4});
    drive->setCurrentIndex(1);
    QCOMPARE(chooser.messages.shown.size(), 1);
    QCOMPARE(chooser.window->Folder(), home);
    QCOMPARE(chooser.SelectedFile(), QStringLiteral("me.bmp"));
}

QTEST_MAIN(tst_PictureChooser)
#include "tst_PictureChooser.moc"
