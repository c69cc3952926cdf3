/*
 * Drives the picture chooser with real mouse and key events against folders built in temporary
 * directories. It checks the file list, the preview image and its notices, folder navigation, the
 * drive list, the shortcut buttons and the fileChosen signal sent on association. The Chooser
 * helper stores the start folder in the setting before building the window, records each
 * fileChosen pair and finds controls by object name. Its pressFolder and subfolderIndex turn a
 * subfolder name into a row of the folder list. HomeAt and the TemporaryHome members move the home
 * folder and the settings, so nothing outside the test folders is touched. Each _data function's
 * rows are fed one at a time by QtTest into the test of the same name.
 */
#include "platform/settings.h"
#include "platform/support.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "widgets/windowlayout.h"
#include "wizard/drivelist.h"
#include "wizard/folderlist.h"
#include "wizard/picturechooser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Builds a fixture path by joining the TEST_DATA_DIR string literal with "/engine/" at compile
// time, then appending the name at run time.
QString Fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/engine/") + name;
}

// Writes a solid picture of the given size; the format comes from the path's suffix, so "x.bmp"
// gives a BMP. The default red is what reds() later recognises in the preview.
void writePicture(const QString &path, QSize size, Qt::GlobalColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Qt::red fills every pixel with 255,0,0, which passes reds()' test of red above 200 and green
    // below 60; Qt::blue fails it.
    QVERIFY2(image.save(path), qPrintable(path));
}

void makePath(const QString &path)
{
    // mkpath also creates any missing parent folders, so "Photos/2006" needs no separate call for
    // Photos.
    QVERIFY2(QDir().mkpath(path), qPrintable(path));
}

// The chooser as the association step shows it, started in the given folder as the folder
// opened last.
struct Chooser {
    // The setting is written before the window is constructed because the window reads it when it
    // is built; writing it afterwards would start the chooser in the previously remembered folder.
    explicit Chooser(const QString &folder)
    {
        saveSetting(PictureChooser::FolderSetting, folder);
        window = std::make_unique<PictureChooser>();
        // Every emission appends its name and title as one two-element list, so a test can compare
        // the whole history, including the case where nothing was chosen.
        QObject::connect(window.get(), &PictureChooser::fileChosen,
                         [this](const QString &name, const QString &title) {
                             chosen.append({name, title});
                         });
        // Showing the window gives the lists real geometry, which the visualItemRect-based clicks
        // below depend on.
        window->show();
    }

    // Looks a control up by object name among all descendants; a null result fails on first use in
    // the caller. An empty name matches any object name, so control<QGroupBox>("") returns the
    // first group box found.
    template<typename T> T *control(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QListWidget *files() const { return control<QListWidget>("selFile"); }
    FolderList *folders() const { return control<FolderList>("selDir"); }
    QString info() const { return control<QLabel>("lblPicInfo")->text(); }

    // Reads the rows in display order, so comparing against a QStringList also checks the sort
    // order of the listing.
    QStringList fileNames() const
    {
        QStringList names;
        for (int row = 0; row < files()->count(); ++row)
            names.append(files()->item(row)->text());
        return names;
    }
    // Gives an empty string when the list has no current item, for example after setCurrentRow(-1)
    // or in a folder without pictures.
    QString selectedFile() const
    {
        return files()->currentItem() ? files()->currentItem()->text() : QString();
    }
    // The name must match exactly one row; otherwise QVERIFY2 fails with the name as its message.
    // With twice set, a double-click follows the single click at the same point, as a user opening
    // a file would do.
    void clickFile(const QString &name, bool twice = false) const
    {
        const auto found = files()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        const QPoint at = files()->visualItemRect(found.first()).center();
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(files()->viewport(), Qt::LeftButton, {}, at);
    }
    // Presses a folder-list entry, and double-clicks it to open it.
    void pressFolder(int index, bool open = true) const
    {
        // Subfolders fill the last subfolderCount rows of the folder list, so index 0 is the first
        // subfolder. Negative indexes reach the rows above them: -1 is the open folder's own entry
        // and -2 its parent. For example, 3 upper rows and 2 subfolders give count 5, so index 1
        // maps to row 5 - 2 + 1 = 4.
        FolderList *list = folders();
        const int row = list->count() - list->subfolderCount() + index;
        QVERIFY(row >= 0 && row < list->count());
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (open)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Compares only the last path component of each subfolder, so "Photos" matches ".../Photos"
    // whatever the folder above it.
    int subfolderIndex(const QString &name) const
    {
        for (int index = 0; index < folders()->subfolderCount(); ++index)
            if (QFileInfo(folders()->pathAt(index)).fileName() == name)
                return index;
        // With no match, -100 reaches pressFolder, whose row then falls 100 below the first
        // subfolder row. Its range check fails there unless more than 100 rows lie above the
        // subfolders.
        return -100;
    }
    // Red pixels of the preview at the points, as a string to compare.
    QString reds(const QList<QPointF> &points) const
    {
        // Produces one character per point in order, 'R' or '.', so several probes are checked by
        // a single string comparison. For example, five points inside a red picture give "RRRRR".
        QString marks;
        for (const QPointF &point : points)
            marks += qRed(window->previewImage().pixel(point.toPoint())) > 200
                             && qGreen(window->previewImage().pixel(point.toPoint())) < 60
                         ? QLatin1Char('R')
                         : QLatin1Char('.');
        return marks;
    }

    // Collects the message boxes the chooser would show, so tests can read their texts and icons
    // instead of having a dialog block the run.
    ScriptedMessages messages;
    // Owned through a unique_ptr so the window is destroyed together with the helper. When a
    // Chooser leaves scope, whatever the window saved on closing is what the next chooser reads.
    std::unique_ptr<PictureChooser> window;
    // Grows by one entry per fileChosen emission; hiding or showing the window again does not
    // clear it.
    QList<QStringList> chosen;
};

// HOME pointed elsewhere for the test's lifetime.
struct HomeAt {
    // Saves the current HOME before overwriting it; the destructor writes the saved value back
    // when the helper leaves scope.
    explicit HomeAt(const QString &path)
        : saved(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(path));
    }
    ~HomeAt() { qputenv("HOME", saved); }
    QByteArray saved;
};

} // namespace

// Each slot runs as one test case. Every slot whose name ends in _data supplies the rows for the
// slot of the same name without that suffix.
class tst_PictureChooser : public QObject
{
    Q_OBJECT

private slots:
    void windowStartsInTheLastFolder();
    void firstStartInThePicturesFolder_data();
    void firstStartInThePicturesFolder();
    void lastFolderIsRememberedAcrossChoosers();
    void everyKindIsListedAndPreviewed_data();
    void everyKindIsListedAndPreviewed();
    void fileCreatedWhileOpenAppears_data();
    void fileCreatedWhileOpenAppears();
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
    void associateOnlyWithAPicture_data();
    void associateOnlyWithAPicture();
    void longNamesHaveTheirTooltips();
    void pathFieldOpensWhatIsTyped_data();
    void pathFieldOpensWhatIsTyped();
    void shortcutsOpenTheirFolders_data();
    void shortcutsOpenTheirFolders();
    void shownAgainWithTheLastPicture_data();
    void shownAgainWithTheLastPicture();

private:
    // The settings go to a folder of the test's own.
    TemporaryHome home;
};

// Checks the chooser's fixed layout, its texts, its start state and its help button in a folder
// holding a single picture.
void tst_PictureChooser::windowStartsInTheLastFolder()
{
    QTemporaryDir dir;
    writePicture(dir.filePath(QStringLiteral("a.bmp")), {8, 8});
    int topic = 0;
    // The viewer is installed before the chooser is built and captures topic by reference, so the
    // help button's topic number lands in this local.
    installHelpViewer([&topic](int shown) { topic = shown; });
    Chooser chooser(dir.path());
    PictureChooser &window = *chooser.window;

    QCOMPARE(window.windowTitle(), QStringLiteral("Associate Picture..."));
    // The lists and the preview as before, with the path field's row above them.
    QCOMPARE(window.size(), QSize(twips(7080), twips(5415 + 435)));
    // Equal minimum and maximum sizes mean the window cannot be resized, in line with the missing
    // minimize and maximize buttons checked next.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(
        !(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(chooser.control<QGroupBox>("")->title(), QStringLiteral("Picture preview"));
    auto *associate = chooser.control<QPushButton>("btnContinue");
    QCOMPARE(associate->text(), QStringLiteral("Associate"));
    QVERIFY(associate->font().bold());
    QCOMPARE(chooser.control<QPushButton>("btnCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(chooser.info(), QString());

    // Compared in canonical form because the temporary directory's path may pass through symbolic
    // links that the chooser resolves.
    QCOMPARE(window.folder(), QDir(dir.path()).canonicalPath());
    // -1 here means no folder-list entry is highlighted when the chooser first opens.
    QCOMPARE(chooser.folders()->listIndex(), -1);
    QCOMPARE(chooser.control<QComboBox>("selDrive")->currentText(),
             driveOf(window.folder(), pictureDrives()));
    QCOMPARE(chooser.fileNames(), QStringList{QStringLiteral("a.bmp")});
    // Opening a folder that holds a picture does not select it on its own, so Associate starts
    // disabled.
    QCOMPARE(chooser.selectedFile(), QString());
    QVERIFY(!associate->isEnabled());
    QCOMPARE(chooser.control<QLineEdit>("txtPath")->text(), window.folder());
    QCOMPARE(chooser.control<QPushButton>("btnPictures")->text(), QStringLiteral("Pictures"));
    QCOMPARE(chooser.control<QPushButton>("btnHome")->text(), QStringLiteral("Home"));
    QCOMPARE(chooser.control<QPushButton>("btnDocuments")->text(), QStringLiteral("Documents"));
    // Every control lies whole inside the window.
    for (const QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(window.rect().contains(control->geometry()), qPrintable(control->objectName()));

    QTest::mouseClick(chooser.control<QToolButton>("btnHelp"), Qt::LeftButton);
    QCOMPARE(topic, 206);
    // Clears the viewer again, because the lambda refers to a local that dies when this test
    // returns.
    installHelpViewer({});
}

// The files are created empty, so the list is checked by name pattern alone, not by content. The
// folder named folder.jpg shows that matching entries which are folders are left out.
void tst_PictureChooser::fileListShowsOnlyPictures()
{
    QTemporaryDir dir;
    for (const char *name : {"b.JPG", "a.jpeg", "c.jpe", "d.bmp", "E.gif", "f.rle", "g.wmf",
                             "h.png", "i.TIF", "j.tiff", "k.WEBP", "notes.txt", "jpg"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    makePath(dir.filePath(QStringLiteral("folder.jpg")));
    Chooser chooser(dir.path());
    QCOMPARE(
        PictureChooser::filePattern.join(QLatin1Char(';')),
        QStringLiteral("*.jpg;*.jpeg;*.jpe;*.png;*.bmp;*.gif;*.tif;*.tiff;*.webp;*.rle;*.wmf"));
    // Sorted without regard to case ("a.jpeg" before "b.JPG", "E.gif" after "d.bmp") and matched
    // without regard to case ("i.TIF", "k.WEBP"). "notes.txt" and the suffix-less "jpg" are left
    // out.
    QCOMPARE(chooser.fileNames(),
             QStringList({"a.jpeg", "b.JPG", "c.jpe", "d.bmp", "E.gif", "f.rle", "g.wmf", "h.png",
                          "i.TIF", "j.tiff", "k.WEBP"}));
}

void tst_PictureChooser::firstStartInThePicturesFolder_data()
{
    QTest::addColumn<bool>("picturesFolder"); // whether ~/Pictures exists
    QTest::addColumn<QString>("remembered");  // relative to home; empty: nothing remembered
    QTest::addColumn<QString>("expected");    // relative to home
    // An empty expected value names the home folder itself: with no Pictures folder the chooser
    // starts at home.
    QTest::addRow("first time") << true << QString() << QStringLiteral("Pictures");
    QTest::addRow("first time, no Pictures folder") << false << QString() << QString();
    // A remembered folder that no longer exists counts as nothing remembered, so the chooser falls
    // back to Pictures.
    QTest::addRow("remembered folder gone")
        << true << QStringLiteral("gone") << QStringLiteral("Pictures");
    QTest::addRow("remembered folder")
        << true << QStringLiteral("Trips") << QStringLiteral("Trips");
}

void tst_PictureChooser::firstStartInThePicturesFolder()
{
    QFETCH(bool, picturesFolder);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    // A home of this test's own, so the Pictures folder can be present or absent per row without
    // touching the shared one.
    TemporaryHome fresh;
    const QDir home(fresh.path());
    if (picturesFolder)
        makePath(home.filePath(QStringLiteral("Pictures")));
    // Trips always exists, so only the remembered setting decides whether the chooser starts
    // there.
    makePath(home.filePath(QStringLiteral("Trips")));
    if (!remembered.isEmpty())
        saveSetting(PictureChooser::FolderSetting, home.filePath(remembered));
    PictureChooser window;
    QCOMPARE(window.folder(), QDir(home.filePath(expected)).canonicalPath());
}

// The folder opened in one chooser is where the next one starts, as in a later run.
void tst_PictureChooser::lastFolderIsRememberedAcrossChoosers()
{
    QTemporaryDir dir;
    const QString photos = dir.filePath(QStringLiteral("Photos"));
    makePath(photos);
    {
        Chooser chooser(dir.path());
        // Opening Photos by double-click is what makes it the folder to remember.
        chooser.pressFolder(chooser.subfolderIndex(QStringLiteral("Photos")));
        QCOMPARE(chooser.window->folder(), QDir(photos).canonicalPath());
    }
    PictureChooser next;
    QCOMPARE(next.folder(), QDir(photos).canonicalPath());
}

void tst_PictureChooser::everyKindIsListedAndPreviewed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addRow("JPEG, upper case") << QStringLiteral("SUNSET.JPG") << QByteArray("jpeg");
    QTest::addRow("PNG") << QStringLiteral("cat.png") << QByteArray("png");
    QTest::addRow("BMP") << QStringLiteral("dog.bmp") << QByteArray("bmp");
    QTest::addRow("TIFF, upper case") << QStringLiteral("SCAN.TIFF") << QByteArray("tiff");
    QTest::addRow("TIF") << QStringLiteral("scan.tif") << QByteArray("tiff");
    QTest::addRow("WebP") << QStringLiteral("beach.WebP") << QByteArray("webp");
}

// Saves the picture with an explicit format so that the upper-case and mixed-case suffixes still
// get the right encoder.
void tst_PictureChooser::everyKindIsListedAndPreviewed()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY2(image.save(dir.filePath(name), format.constData()), format.constData());
    Chooser chooser(dir.path());
    QCOMPARE(chooser.fileNames(), QStringList{name});
    chooser.clickFile(name);
    QCOMPARE(chooser.info(), QStringLiteral("( Picture, 16 × 8 )"));
    // (149, 144) is the integer middle of the 299 x 288 preview; a 16 x 8 red picture scaled to
    // fit covers it.
    QCOMPARE(chooser.reds({{149, 144}}), QStringLiteral("R")); // the middle of the preview
}

void tst_PictureChooser::fileCreatedWhileOpenAppears_data()
{
    // With empty set, the new picture is the folder's only one.
    QTest::addColumn<bool>("empty"); // the folder held no picture before
    QTest::addRow("beside another") << false;
    QTest::addRow("into an empty folder") << true;
}

// A picture saved into the open folder appears without leaving it; the selected file stays
// selected, and in a folder that was empty the new one is selected and previewed.
void tst_PictureChooser::fileCreatedWhileOpenAppears()
{
    QFETCH(bool, empty);
    QTemporaryDir dir;
    if (!empty)
        writePicture(dir.filePath(QStringLiteral("a.bmp")), {8, 8});
    // In the non-empty case a.bmp is selected first, so the test can show that the new file does
    // not steal the selection.
    Chooser chooser(dir.path());
    if (!empty)
        chooser.clickFile(QStringLiteral("a.bmp"));
    writePicture(dir.filePath(QStringLiteral("b.png")), {20, 10});
    // The chooser notices the new file only after events are processed, so QTRY_VERIFY keeps
    // processing events and re-checks until the name appears or the timeout passes.
    QTRY_VERIFY(chooser.fileNames().contains(QStringLiteral("b.png")));
    // In a folder that was empty the new picture becomes selected and its 20 x 10 size shows in
    // the information line; otherwise a.bmp keeps its 8 x 8 line.
    QCOMPARE(chooser.selectedFile(), QLatin1String(empty ? "b.png" : "a.bmp"));
    QCOMPARE(chooser.info(),
             empty ? QStringLiteral("( Picture, 20 × 10 )") : QStringLiteral("( Picture, 8 × 8 )"));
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
    // For files the loader rejects, the information line is empty, and the notice's second line
    // carries the loader's own error text.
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
    // Rows without a fixture use a generated 640 x 480 blue JPEG named photo.jpg.
    const QString name = source.isEmpty() ? QStringLiteral("photo.jpg") : source;
    if (source.isEmpty())
        writePicture(dir.filePath(name), {640, 480}, Qt::blue);
    else
        QVERIFY(QFile::copy(Fixture(source), dir.filePath(name)));
    Chooser chooser(dir.path());

    chooser.clickFile(name);
    QCOMPARE(chooser.info(), info);
    QCOMPARE(chooser.window->previewNotice(), notice);
}

void tst_PictureChooser::pictureIsScaledToFitAndCentred_data()
{
    QTest::addColumn<QSize>("size");
    // Each rectangle is the picture scaled by the smaller of 299/width and 288/height and then
    // centred.
    QTest::addColumn<QRectF>("drawn"); // in the preview's 299 x 288 pixels
    // 100 x 50: the scale is min(2.99, 5.76) = 2.99, giving 299 x 149.5, with the top at (288 -
    // 149.5) / 2 = 69.25.
    QTest::addRow("small and wide, enlarged") << QSize(100, 50) << QRectF(0, 69.25, 299, 149.5);
    // 30 x 60: the scale is min(9.97, 4.8) = 4.8, giving 144 x 288, with the left at (299 - 144) /
    // 2 = 77.5.
    QTest::addRow("small and tall, enlarged") << QSize(30, 60) << QRectF(77.5, 0, 144, 288);
    // 1200 x 300: the scale is min(0.249, 0.96) = 299/1200, giving 299 x 74.75, with the top at
    // (288 - 74.75) / 2 = 106.625.
    QTest::addRow("large, reduced") << QSize(1200, 300) << QRectF(0, 106.625, 299, 74.75);
}

void tst_PictureChooser::pictureIsScaledToFitAndCentred()
{
    QFETCH(QSize, size);
    QFETCH(QRectF, drawn);
    QTemporaryDir dir;
    writePicture(dir.filePath(QStringLiteral("red.bmp")), size);
    Chooser chooser(dir.path());
    chooser.clickFile(QStringLiteral("red.bmp"));
    // The preview image keeps the same size whatever picture is shown, so the rectangles above are
    // in its pixels.
    QCOMPARE(chooser.window->previewImage().size(), QSize(299, 288));

    // Probes are moved 2 pixels inside the edges so that blended border pixels cannot turn a
    // corner probe into '.'.
    const QRectF inside = drawn.adjusted(2, 2, -2, -2);
    QCOMPARE(chooser.reds({inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                           inside.bottomRight(), inside.center()}),
             QStringLiteral("RRRRR"));
    // The picture fills one side; on the other the preview stays empty beside it.
    const QPointF beside = drawn.top() > 3 ? QPointF(drawn.center().x(), drawn.top() - 3)
                                           : QPointF(drawn.left() - 3, drawn.center().y());
    QCOMPARE(chooser.reds({beside}), QStringLiteral("."));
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

// Both rows start from a shown preview of a.bmp, so each notice must replace a picture that was on
// screen.
void tst_PictureChooser::noticesWithoutAPicture()
{
    QFETCH(bool, withPictures);
    QFETCH(QStringList, notice);
    QTemporaryDir dir;
    writePicture(dir.filePath(QStringLiteral("a.bmp")), {10, 10});
    const QString sub = dir.filePath(QStringLiteral("Notes"));
    makePath(sub);
    // Notes holds only a text file, which the chooser does not list, so opening it leaves an empty
    // file list.
    QFile(QDir(sub).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    Chooser chooser(dir.path());
    chooser.clickFile(QStringLiteral("a.bmp"));
    QVERIFY(!chooser.info().isEmpty());

    if (withPictures) {
        // Clearing the current row acts like deselecting, which must bring back the "nothing
        // selected" notice.
        chooser.files()->setCurrentRow(-1);
    } else {
        // Notes is the only subfolder, so index 0 opens it.
        chooser.pressFolder(0);
        QCOMPARE(chooser.window->folder(), QDir(sub).canonicalPath());
        QCOMPARE(chooser.fileNames(), QStringList());
    }
    QCOMPARE(chooser.window->previewNotice(), notice);
    QCOMPARE(chooser.info(), QString());
    // The notice is written in the highlight colour across the preview's middle.
    const QImage &preview = chooser.window->previewImage();
    const QRgb highlight = chooser.window->palette().color(QPalette::Highlight).rgb();
    int written = 0;
    // Counts highlight-coloured pixels in a band 40 pixels high around the middle row; more than
    // 100 shows that text was drawn there rather than an occasional matching pixel.
    for (int x = 0; x < preview.width(); ++x)
        for (int y = preview.height() / 2 - 20; y < preview.height() / 2 + 20; ++y)
            written += preview.pixel(x, y) == highlight;
    QVERIFY2(written > 100, qPrintable(QString::number(written)));
}

void tst_PictureChooser::associateHandsTheFileBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    // The title column doubles as the file to select; an empty title means nothing is selected.
    QTest::addRow("Associate button") << QStringLiteral("button") << QStringLiteral("b.jpg");
    QTest::addRow("Enter") << QStringLiteral("enter") << QStringLiteral("b.jpg");
    QTest::addRow("double-click") << QStringLiteral("double") << QStringLiteral("b.jpg");
    QTest::addRow("nothing selected") << QStringLiteral("button") << QString();
    QTest::addRow("nothing selected, Enter") << QStringLiteral("enter") << QString();
}

void tst_PictureChooser::associateHandsTheFileBack()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    QTemporaryDir dir;
    writePicture(dir.filePath(QStringLiteral("a.jpg")), {10, 10});
    writePicture(dir.filePath(QStringLiteral("b.jpg")), {10, 10});
    Chooser chooser(dir.path());
    // For the double-click row this is the only action; the double-click alone must associate.
    if (!title.isEmpty())
        chooser.clickFile(title, how == QLatin1String("double"));
    auto *associate = chooser.control<QPushButton>("btnContinue");
    // Associate is enabled exactly when a file is selected.
    QCOMPARE(associate->isEnabled(), !title.isEmpty());
    if (how == QLatin1String("button"))
        QTest::mouseClick(associate, Qt::LeftButton);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(chooser.files(), Qt::Key_Return);

    // Without a file selected nothing is handed back and the chooser stays for one.
    if (title.isEmpty()) {
        QCOMPARE(chooser.chosen, QList<QStringList>());
        QVERIFY(chooser.window->isVisible());
        return;
    }
    const QString folder = QDir(dir.path()).canonicalPath();
    // The signal carries the canonical folder joined with "/" and the file name, followed by the
    // bare name as the title.
    QCOMPARE(chooser.chosen, QList<QStringList>({{folder + QLatin1Char('/') + title, title}}));
    QVERIFY(chooser.window->isHidden());
    // After associating, the notice list is empty and the preview's middle matches its corner
    // pixel, so the picture no longer shows while the chooser is hidden.
    QCOMPARE(chooser.window->previewNotice(), QStringList());
    const QImage &preview = chooser.window->previewImage();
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
    makePath(photos);
    // Three pictures are written so that keeping jan.jpg selected cannot be explained by it being
    // the only file.
    for (const char *name : {"jan.jpg", "feb.jpg", "mar.jpg"})
        writePicture(QDir(photos).filePath(QLatin1String(name)), {12, 9});
    Chooser chooser(dir.path());
    // Photos is the only subfolder of the start folder, so index 0 opens it.
    chooser.pressFolder(0);
    chooser.clickFile(QStringLiteral("jan.jpg"));

    if (how == QLatin1String("cancel"))
        QTest::mouseClick(chooser.control<QPushButton>("btnCancel"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(chooser.files(), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        chooser.window->close();
    else
        QTest::keyClick(chooser.folders(), Qt::Key_Enter);
    QVERIFY(chooser.window->isHidden());
    QCOMPARE(chooser.chosen.size(), chosen);

    // Showing the same window again must keep its state; no new chooser is built here.
    chooser.window->show();
    QCOMPARE(chooser.window->folder(), QDir(photos).canonicalPath());
    QCOMPARE(chooser.selectedFile(), QStringLiteral("jan.jpg"));
}

void tst_PictureChooser::climbingBackHighlightsTheOpenedSubfolder_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("highlighted");
    // 2008 is the third of the three sorted year folders, so climbing back highlights index 2.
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
        makePath(dir.filePath(QStringLiteral("Photos/") + QLatin1String(year)));
    // Alps sorts before Photos, so Photos is not subfolder 0 and has to be found by name.
    makePath(dir.filePath(QStringLiteral("Alps")));
    Chooser chooser(dir.path());

    chooser.pressFolder(chooser.subfolderIndex(QStringLiteral("Photos")));
    chooser.pressFolder(chooser.subfolderIndex(opened));
    QCOMPARE(QFileInfo(chooser.window->folder()).fileName(), opened);
    // -2 is the parent entry above the open folder's own row, so this climbs from the year folder
    // back to Photos.
    chooser.pressFolder(-2);
    QCOMPARE(QFileInfo(chooser.window->folder()).fileName(), QStringLiteral("Photos"));
    QCOMPARE(chooser.folders()->listIndex(), highlighted);

    // Highlighting does not open: the list still shows Photos' subfolders.
    QCOMPARE(chooser.folders()->subfolderCount(), 3);
}

void tst_PictureChooser::folderDepth_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("depth");
    // The root counts as depth 1, each component below it adds 1, and a trailing separator adds
    // nothing.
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
    QCOMPARE(::folderDepth(folder), depth);
}

// The drive list holds the root and the home folder; a drive that cannot be read is
// reported and the list goes back to the drive of the open folder.
void tst_PictureChooser::drives()
{
    QTemporaryDir dir;
    // Canonical from the start, because the drive list shows the home path as it is and it is
    // compared as text below.
    const QString home = QDir(dir.path()).canonicalPath() + QStringLiteral("/home");
    makePath(home);
    const QString work = dir.filePath(QStringLiteral("work"));
    makePath(work);
    // HOME points at the test folder for the rest of this test and is restored when the helper
    // leaves scope.
    HomeAt at(home);
    Chooser chooser(work);
    auto *drive = chooser.control<QComboBox>("selDrive");
    QCOMPARE(drive->itemText(0), QStringLiteral("/"));
    QCOMPARE(drive->itemText(1), home);
    // The work folder lies under the root, so the root drive is selected first.
    QCOMPARE(drive->currentText(), QStringLiteral("/"));

    // Removing home before choosing it makes the drive unreadable, which must produce the warning.
    QVERIFY(QDir(home).removeRecursively());
    drive->setCurrentIndex(1);
    QCOMPARE(chooser.messages.texts(),
             QStringList{QStringLiteral("Unable to access drive ") + home
                         + QStringLiteral(" - No such file or directory")});
    QCOMPARE(chooser.messages.shown.first().icon, MessageIcon::Warning);
    // After the warning the combo box goes back to the root and the open folder stays work.
    QCOMPARE(drive->currentText(), QStringLiteral("/"));
    QCOMPARE(chooser.window->folder(), QDir(work).canonicalPath());

    makePath(home);
    writePicture(QDir(home).filePath(QStringLiteral("me.bmp")), {4, 4});
    drive->setCurrentIndex(1);
    // Still one message: the second choice of home succeeds without a new warning.
    QCOMPARE(chooser.messages.shown.size(), 1);
    QCOMPARE(chooser.window->folder(), home);
    // me.bmp is the only picture in home and ends up selected as soon as the folder opens.
    QCOMPARE(chooser.selectedFile(), QStringLiteral("me.bmp"));
}

// Generates main() for this test class; the moc output is included here because the class is
// declared in this file. The slot definitions below still belong to the class declared above.
QTEST_MAIN(tst_PictureChooser)
#include "tst_PictureChooser.moc"

void tst_PictureChooser::associateOnlyWithAPicture_data()
{
    QTest::addColumn<QString>("folder"); // opened from the start folder
    QTest::addColumn<bool>("offered");
    QTest::addRow("folder without pictures") << QStringLiteral("Notes") << false;
    QTest::addRow("folder with pictures") << QStringLiteral("Photos") << true;
}

// A folder without pictures offers nothing to associate: neither the button nor Enter hands a
// name back or closes the chooser.
void tst_PictureChooser::associateOnlyWithAPicture()
{
    QFETCH(QString, folder);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    makePath(dir.filePath(QStringLiteral("Notes")));
    QFile(dir.filePath(QStringLiteral("Notes/notes.txt"))).open(QIODevice::WriteOnly);
    makePath(dir.filePath(QStringLiteral("Photos")));
    writePicture(dir.filePath(QStringLiteral("Photos/jan.jpg")), {12, 9});
    Chooser chooser(dir.path());
    // The start folder holds only Notes and Photos, so each row opens the named one through its
    // computed index.
    chooser.pressFolder(chooser.subfolderIndex(folder));
    QCOMPARE(chooser.window->folder(), QDir(dir.filePath(folder)).canonicalPath());

    auto *associate = chooser.control<QPushButton>("btnContinue");
    QCOMPARE(associate->isEnabled(), offered);
    // The button is clicked even when it is disabled; the disabled case must then give no emission
    // and keep the chooser visible.
    QTest::mouseClick(associate, Qt::LeftButton);
    QCOMPARE(chooser.chosen.size(), offered ? 1 : 0);
    QCOMPARE(chooser.window->isVisible(), !offered);
    // Showing again lets Return be tried on the same selection; in the Photos row jan.jpg is still
    // selected, so a second emission follows.
    chooser.window->show();
    QTest::keyClick(chooser.files(), Qt::Key_Return);
    QCOMPARE(chooser.chosen.size(), offered ? 2 : 0);
    // No message box is shown in either row; a missing picture is signalled only through the
    // disabled button.
    QCOMPARE(chooser.messages.texts(), QStringList());
}

// Names and paths wider than their lists are given whole in tooltips.
void tst_PictureChooser::longNamesHaveTheirTooltips()
{
    QTemporaryDir dir;
    const QString longName
        = QStringLiteral("Summer holiday at the lake with the whole family, evening.jpg");
    const QString longFolder
        = QStringLiteral("Photographs from the years we lived by the sea, sorted by month");
    makePath(dir.filePath(longFolder));
    writePicture(dir.filePath(longName), {12, 9});
    Chooser chooser(dir.path());
    const QString folder = chooser.window->folder();

    const auto fileItems = chooser.files()->findItems(longName, Qt::MatchExactly);
    QCOMPARE(fileItems.size(), 1);
    // Checks first that the name really is wider than the visible list, so the tooltip check below
    // tests a clipped entry.
    QVERIFY(chooser.files()->fontMetrics().horizontalAdvance(longName)
            > chooser.files()->viewport()->width());
    // File tooltips carry the full path: the folder joined with "/" and the name.
    QCOMPARE(fileItems.first()->toolTip(), folder + QLatin1Char('/') + longName);
    FolderList *folders = chooser.folders();
    const int index = chooser.subfolderIndex(longFolder);
    QVERIFY(index >= 0);
    // The same row arithmetic as pressFolder: subfolder rows come after the count - subfolderCount
    // rows above them.
    const QListWidgetItem *folderItem
        = folders->item(folders->count() - folders->subfolderCount() + index);
    QCOMPARE(folderItem->toolTip(), folder + QLatin1Char('/') + longFolder);
    // The open folder's own entry, and the path field.
    QCOMPARE(folders->item(folders->count() - folders->subfolderCount() - 1)->toolTip(), folder);
    QCOMPARE(chooser.control<QLineEdit>("txtPath")->toolTip(), folder);
    auto *drives = chooser.control<QComboBox>("selDrive");
    // The drive entry's tooltip is its own text, stored under Qt::ToolTipRole in the item data.
    QCOMPARE(drives->itemData(drives->currentIndex(), Qt::ToolTipRole).toString(),
             drives->currentText());
}

void tst_PictureChooser::pathFieldOpensWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");  // "@" stands for the test's folder, "~" for home
    QTest::addColumn<QString>("folder"); // opened, relative to the test's folder
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("messages");
    // Adds one row per call; the first argument becomes the row name and the rest are converted
    // from UTF-8.
    const auto row = [](const char *name, const char *typed, const char *folder,
                        const char *selected, const QStringList &messages) {
        QTest::addRow("%s", name) << QString::fromUtf8(typed) << QString::fromUtf8(folder)
                                  << QString::fromUtf8(selected) << messages;
    };
    row("a folder", "@/Trips/2026", "Trips/2026", "beach.jpg", {});
    row("a picture", "@/Trips/2026/hills.png", "Trips/2026", "hills.png", {});
    // "~" is typed as it stands, and the chooser expands it against the test's home; the expected
    // folder is relative to the test folder, which is that home.
    row("below home", "~/Trips", "Trips", "", {});
    // "." means the chooser stays in its start folder. The message's "@" is replaced by the start
    // path before comparing.
    row("a folder that is not there", "@/Gone", ".", "",
        {"Unable to open the folder @/Gone - No such file or directory"});
}

// Enter in the path field opens the folder typed (a picture's folder, with it selected) and
// associates nothing.
void tst_PictureChooser::pathFieldOpensWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, selected);
    QFETCH(QStringList, messages);
    // Home and the test folder are the same here, which lets the "~" row and the "@" rows share
    // the same tree.
    TemporaryHome fresh;
    const QDir dir(fresh.path());
    makePath(dir.filePath(QStringLiteral("Trips/2026")));
    writePicture(dir.filePath(QStringLiteral("Trips/2026/beach.jpg")), {12, 9});
    writePicture(dir.filePath(QStringLiteral("Trips/2026/hills.png")), {12, 9});
    Chooser chooser(dir.path());
    const QString start = chooser.window->folder();
    auto *path = chooser.control<QLineEdit>("txtPath");
    path->setFocus();
    // Selecting all first makes the typed keys replace the path the field already shows instead of
    // appending to it.
    path->selectAll();
    // "@" becomes the chooser's start folder, so the typed paths are absolute.
    QTest::keyClicks(path, QString(typed).replace(QLatin1Char('@'), start));
    QTest::keyClick(path, Qt::Key_Return);

    QCOMPARE(chooser.window->folder(), QDir(dir.filePath(folder)).canonicalPath());
    // What could not be opened stays in the field, to be put right.
    QCOMPARE(path->text(), messages.isEmpty() ? chooser.window->folder()
                                              : QString(typed).replace(QLatin1Char('@'), start));
    QCOMPARE(chooser.selectedFile(), selected);
    // Enter in the path field never associates, even when the typed path names a picture.
    QCOMPARE(chooser.chosen, QList<QStringList>());
    QVERIFY(chooser.window->isVisible());
    QStringList expected;
    for (const QString &message : messages)
        expected.append(QString(message).replace(QLatin1Char('@'), start));
    QCOMPARE(chooser.messages.texts(), expected);
}

void tst_PictureChooser::shortcutsOpenTheirFolders_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("folder"); // relative to home; empty: the button is not offered
    QTest::addRow("Pictures") << QStringLiteral("btnPictures") << QStringLiteral("Pictures");
    QTest::addRow("Home") << QStringLiteral("btnHome") << QStringLiteral(".");
    QTest::addRow("Documents") << QStringLiteral("btnDocuments") << QStringLiteral("Documents");
    QTest::addRow("no Pictures folder") << QStringLiteral("btnPictures") << QString();
}

void tst_PictureChooser::shortcutsOpenTheirFolders()
{
    QFETCH(QString, button);
    QFETCH(QString, folder);
    TemporaryHome fresh;
    const QDir home(fresh.path());
    // The Pictures folder and jan.jpg exist only in rows with a target, so the last row has no
    // Pictures folder at all.
    if (!folder.isEmpty())
        makePath(home.filePath(QStringLiteral("Pictures")));
    makePath(home.filePath(QStringLiteral("Trips/2026")));
    if (!folder.isEmpty())
        writePicture(home.filePath(QStringLiteral("Pictures/jan.jpg")), {12, 9});
    writePicture(home.filePath(QStringLiteral("Documents/scan.png")), {12, 9});
    // Starting in Trips/2026 makes every shortcut a move to a different folder.
    Chooser chooser(home.filePath(QStringLiteral("Trips/2026")));
    auto *shortcut = chooser.control<QPushButton>(qPrintable(button));
    // A shortcut is enabled only when its folder exists; the "no Pictures folder" row stops after
    // this check.
    QCOMPARE(shortcut->isEnabled(), !folder.isEmpty());
    if (folder.isEmpty())
        return;
    const QString target = QDir(home.filePath(folder)).canonicalPath();
    // The tooltip names the target folder, compared in canonical form because "." must resolve to
    // home.
    QCOMPARE(QDir(shortcut->toolTip()).canonicalPath(), target);
    QTest::mouseClick(shortcut, Qt::LeftButton);
    QCOMPARE(chooser.window->folder(), target);
    QCOMPARE(chooser.control<QLineEdit>("txtPath")->text(), target);
    // Associate is enabled exactly when the opened folder lists at least one file.
    QCOMPARE(chooser.control<QPushButton>("btnContinue")->isEnabled(),
             chooser.files()->count() > 0);
}

void tst_PictureChooser::shownAgainWithTheLastPicture_data()
{
    QTest::addColumn<bool>("nextRun"); // a new chooser, as in a later run of the program
    QTest::addRow("shown again") << false;
    QTest::addRow("in a later run") << true;
}

// The photo associated last is selected again with its preview and information line.
void tst_PictureChooser::shownAgainWithTheLastPicture()
{
    QFETCH(bool, nextRun);
    QTemporaryDir dir;
    // a.jpg is blue and b.jpg red, so a red centre proves that b.jpg's preview is the one shown.
    writePicture(dir.filePath(QStringLiteral("a.jpg")), {40, 30}, Qt::blue);
    writePicture(dir.filePath(QStringLiteral("b.jpg")), {40, 30});
    // Held through a unique_ptr so the "later run" row can replace the whole helper, and with it
    // the window, by a fresh one.
    auto chooser = std::make_unique<Chooser>(dir.path());
    chooser->clickFile(QStringLiteral("b.jpg"));
    QTest::mouseClick(chooser->control<QPushButton>("btnContinue"), Qt::LeftButton);
    QVERIFY(chooser->window->isHidden());
    if (nextRun)
        chooser = std::make_unique<Chooser>(dir.path());
    else
        chooser->window->show();

    QCOMPARE(chooser->selectedFile(), QStringLiteral("b.jpg"));
    QCOMPARE(chooser->info(), QStringLiteral("( Picture, 40 × 30 )"));
    const QImage &preview = chooser->window->previewImage();
    // The centre of the 40 x 30 picture, scaled to fit and centred, falls on the middle of the
    // preview.
    QCOMPARE(chooser->reds({QPointF(preview.width() / 2.0, preview.height() / 2.0)}),
             QStringLiteral("R"));
    // Associate is enabled again because the restored file counts as selected.
    QVERIFY(chooser->control<QPushButton>("btnContinue")->isEnabled());
}
