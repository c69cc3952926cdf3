/*
 * A Qt test that builds each of the program's windows on a saved calendar document and checks
 * three things: its texts fit their room in each of four desktop font families, F1 opens the
 * expected help topic, and it lies on the screen's available area with no named controls covering
 * each other. init gives every data row a fresh document through openViews. The data functions
 * turn the Windows table, alone or crossed with DesktopFamilies, into rows. visitWindow builds the
 * named window, shows it and passes it to a checking lambda. textsThatDoNotFit and
 * overlappingControls walk the shown widget tree and return readable failure lines.
 */
#include "engine/dategrid.h"
#include "platform/helptopics.h"
#include "platform/support.h"
#include "print/ui/paperstep.h"
#include "print/ui/printstep.h"
#include "shell/homewindow.h"
#include "store/calendardocument.h"
#include "store/catalogue.h"
#include "store/ui/calendarnamedialog.h"
#include "store/ui/lockdialog.h"
#include "store/ui/managewindow.h"
#include "store/ui/passworddialog.h"
#include "tests/support/calendarfixtures.h"
#include "tests/support/gridfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/testenvironment.h"
#include "update/ui/updateofferwindow.h"
#include "update/ui/updatewindow.h"
#include "update/updatefile.h"
#include "widgets/busywindow.h"
#include "widgets/helpwindow.h"
#include "wizard/designerwindow.h"
#include "wizard/finetunedialog.h"
#include "wizard/gridstyledialog.h"
#include "wizard/namestep.h"
#include "wizard/picturechooser.h"
#include "wizard/picturestep.h"
#include "wizard/previewwindow.h"
#include "wizard/sharedwindows.h"
#include "wizard/textstyledialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A calendar "Views", catalogued, with its page laid out, as the document's calendar.
void openViews(CalendarDocument &document)
{
    Calendar calendar = Fixture::makeDefinition(QStringLiteral("Views"), QStringLiteral("V1"));
    // This grid rectangle is the same one the fine-tune dialog is set up for in visitWindow.
    calendar.grid = Fixture::placedGrid({10, 158, 190, 128});
    calendar.grid.year = 2027;
    calendar.picture = PictureObject{};
    Fixture::placePicture(calendar.picture, {10, 10, 190, 138});
    calendar.texts.loadMessage = {true, QStringLiteral("Opening message")};
    document.setCalendar(calendar);
    // QVERIFY returns only from this helper, so a failed save is recorded for the current test
    // while init carries on.
    QVERIFY(showOutcome(document.save(QStringLiteral("V1"))));
}

// The program's windows, by the names visitWindow knows, with the help topic F1 opens on each.
const std::array<std::pair<const char *, int>, 20> Windows{{
    {"activity", HelpTopic::Activity},
    {"management", HelpTopic::Management},
    {"lock", HelpTopic::Lock},
    {"password", HelpTopic::Contents},
    {"calendar name", HelpTopic::Contents},
    {"naming", HelpTopic::Naming},
    {"paper size", HelpTopic::PaperSize},
    {"designer", HelpTopic::Designer},
    {"text style", HelpTopic::TextStyle},
    {"grid style", HelpTopic::GridStyle},
    {"fine-tune", HelpTopic::FineTune},
    {"association", HelpTopic::PictureAssociation},
    {"picture chooser", HelpTopic::PictureChooser},
    {"preview", HelpTopic::Contents},
    {"print", HelpTopic::PrintStep},
    {"update status", HelpTopic::Contents},
    {"update offer", HelpTopic::UpdateAvailable},
    {"busy", HelpTopic::Contents},
    {"busy with Cancel", HelpTopic::Contents},
    {"help", HelpTopic::Contents},
}};

// Sans-serif families a Linux desktop commonly has as its default font (fonts-dejavu-core,
// fonts-urw-base35, fonts-liberation2, fonts-noto-core).
const std::array<const char *, 4> DesktopFamilies{"DejaVu Sans", "Nimbus Sans", "Liberation Sans",
                                                  "Noto Sans"};

// The family a font resolves to, without the foundry Qt names where two foundries make it
// ("Nimbus Sans [urw]").
QString resolvedFamily(const QFont &font)
{
    // For example, "Nimbus Sans [urw]" becomes "Nimbus Sans". A name without " [" comes back
    // whole.
    return QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
}

// Makes the family the application's font, at the platform's size, for its lifetime, as a
// desktop whose font it is would; the windows made meanwhile take it.
class DesktopFont
{
public:
    // Only the family list of the current application font is replaced, so its size and other
    // attributes stay as the platform set them.
    explicit DesktopFont(const QString &family)
        : m_saved(QApplication::font())
    {
        QFont font(m_saved);
        font.setFamilies({family});
        QApplication::setFont(font);
    }
    // Restoring the saved font means the next data row starts from the platform font, not from the
    // previous row's family.
    ~DesktopFont() { QApplication::setFont(m_saved); }
    // Copying is forbidden so the saved font is restored exactly once.
    DesktopFont(const DesktopFont &) = delete;
    DesktopFont &operator=(const DesktopFont &) = delete;

private:
    QFont m_saved;
};

// Makes the named window of the program on the document as it is shown, shows it and hands it
// to look; the window goes afterwards. Modal dialogs are looked at while they run.
void visitWindow(CalendarDocument &document, const QString &name,
                 const std::function<void(QWidget &)> &look)
{
    SharedWindows shared; // the preview and chooser of the windows visited
    // If the exposure wait fails, QVERIFY returns from this lambda only and look never runs. That
    // is why the tests check their own visited flag afterwards.
    const auto visit = [&look](QWidget &window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        look(window);
    };
    const auto modal = [&look](const std::function<void()> &run) {
        // The zero-delay timer is queued before run starts the dialog, so it fires inside the
        // dialog's own event loop, when the dialog is the active modal widget. Closing it lets run
        // return.
        QTimer::singleShot(0, [&look] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            look(*dialog);
            dialog->close();
        });
        run();
    };
    // Each branch makes its window on the stack, so the window is destroyed when the branch ends.
    if (name == QLatin1String("activity")) {
        HomeWindow window{document, shared};
        window.prepare();
        visit(window);
    } else if (name == QLatin1String("management")) {
        ManageWindow window{document};
        // "Views" is the calendar that openViews saved for this row.
        QVERIFY(window.openCalendar(QStringLiteral("Views")));
        visit(window);
    } else if (name == QLatin1String("lock")) {
        LockDialog window{document, QString()};
        visit(window);
    } else if (name == QLatin1String("password")) {
        PasswordDialog window{QStringLiteral(
            "This calendar file has specific options set which are protected by a password. "
            "Please enter this password...")};
        visit(window);
    } else if (name == QLatin1String("calendar name")) {
        modal([] {
            CalendarNameDialog::ask(QStringLiteral("Copy calendar"),
                                    QStringLiteral("Copy \"Views\" as:"), QStringLiteral("Views"),
                                    QStringLiteral("Copy"));
        });
    } else if (name == QLatin1String("naming")) {
        NameStep window{document};
        window.load();
        visit(window);
    } else if (name == QLatin1String("paper size")) {
        PaperStep window{document};
        window.load();
        visit(window);
    } else if (name == QLatin1String("designer")) {
        DesignerWindow window{document, shared};
        window.prepare();
        visit(window);
    } else if (name == QLatin1String("text style")) {
        TextStyleDialog window{document};
        window.setUpFor(GridText::Title);
        visit(window);
    } else if (name == QLatin1String("grid style")) {
        GridStyleDialog window{document};
        window.prepare();
        visit(window);
    } else if (name == QLatin1String("fine-tune")) {
        // The callback ignores every change the dialog reports.
        FineTuneDialog window{document, [](Coordinate, float) {
                              }};
        window.setUpFor(Selection::Grid, {10, 158, 190, 128});
        visit(window);
    } else if (name == QLatin1String("association")) {
        PictureStep window{document, shared};
        window.prepare();
        visit(window);
    } else if (name == QLatin1String("picture chooser")) {
        PictureChooser window;
        visit(window);
    } else if (name == QLatin1String("preview")) {
        PreviewWindow window{QSizeF(210, 297)};
        visit(window);
    } else if (name == QLatin1String("print")) {
        PrintStep window{document};
        window.prepare();
        visit(window);
    } else if (name == QLatin1String("update status")) {
        UpdateWindow window;
        window.setOneOff(QStringLiteral("Receiving \"update.txt\" - 100% done"));
        visit(window);
    } else if (name == QLatin1String("update offer")) {
        UpdateOfferWindow window;
        UpdateObject offered;
        offered.version = Version{0, 15};
        offered.lastModified = QDate(2008, 3, 1);
        window.prepareForm(offered, QStringLiteral("Printing on A5 paper has been improved."));
        visit(window);
    } else if (name == QLatin1String("busy")) {
        BusyWindow window;
        window.updateStatus(QStringLiteral("Copying data for image 12"), 13, 15);
        visit(window);
    } else if (name == QLatin1String("busy with Cancel")) {
        BusyWindow window;
        window.offerCancel();
        window.updateStatus(QStringLiteral("Writing data for image 12"), 14, 15);
        visit(window);
    } else if (name == QLatin1String("help")) {
        HelpWindow window;
        visit(window);
    } else {
        // A name with no branch fails the row, which keeps the Windows table and these branches in
        // step.
        QFAIL(qPrintable(QStringLiteral("no window ") + name));
    }
}

// The space a control's text gets: a button's or check box's contents, a label's whole area.
QRect textRoom(const QWidget &control)
{
    // A button's text room comes from the style's contents rectangle for its exact kind. Check
    // boxes and radio buttons are tested first because they are also QAbstractButtons.
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QStyle::SubElement element
            = qobject_cast<const QCheckBox *>(button)      ? QStyle::SE_CheckBoxContents
              : qobject_cast<const QRadioButton *>(button) ? QStyle::SE_RadioButtonContents
                                                           : QStyle::SE_PushButtonContents;
        return button->style()->subElementRect(element, &option, button);
    }
    return control.contentsRect();
}

// "name: text" for every visible label, button and check box of the window whose text is
// wider or taller than the room it has.
QStringList textsThatDoNotFit(const QWidget &window)
{
    QStringList cut;
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        // Hidden controls, and controls belonging to a separate top-level window such as a child
        // dialog, are not judged as part of this window.
        if (!control->isVisibleTo(&window) || control->window() != &window)
            continue;
        QString text;
        QSize needed;
        QSize room;
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            if (label->text().isEmpty())
                continue;
            text = label->text();
            room = label->size();
            // A wrapping label is judged only on height, at its current width. Its needed width is
            // 0, so width never fails. A label that does not wrap must fit its size hint.
            needed = label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                       : label->sizeHint();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
            if (button->text().isEmpty())
                continue;
            text = button->text();
            room = textRoom(*button).size();
            // TextShowMnemonic keeps the '&' shortcut markers out of the measured width.
            needed = button->fontMetrics().size(Qt::TextShowMnemonic, text);
            if (!button->icon().isNull())
                needed.rwidth() += button->iconSize().width() + 4;
        } else {
            continue;
        }
        // Either dimension alone counts. For example, a text needing 120x20 in a 110x24 room is
        // reported. The text is cut to 40 characters in the message.
        if (needed.width() > room.width() || needed.height() > room.height())
            cut.append(QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
                           .arg(control->objectName(), text.left(40))
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height()));
    }
    return cut;
}

// "a / b" for every two visible named controls of one container (the program's own, not the
// parts Qt builds a control from) that cover each other. A picture filling its container (a
// background) and a one-pixel focus holder cover nothing.
QStringList overlappingControls(const QWidget &window)
{
    QStringList overlaps;
    // The window itself and every descendant act as containers. Only direct children of the same
    // container are compared, so a control is never matched against its own parent.
    QList<const QWidget *> containers{&window};
    containers += window.findChildren<const QWidget *>();
    for (const QWidget *container : containers) {
        QList<const QWidget *> controls;
        for (const QObject *child : container->children()) {
            const auto *control = qobject_cast<const QWidget *>(child);
            // Controls that fill the whole container or are at most one pixel wide or high are
            // left out, as are unnamed controls and Qt's internal "qt_" parts.
            if (control && !control->isWindow() && control->isVisibleTo(&window)
                && !control->objectName().isEmpty()
                && !control->objectName().startsWith(QLatin1String("qt_"))
                && control->geometry() != container->rect() && control->width() > 1
                && control->height() > 1)
                controls.append(control);
        }
        // Each unordered pair is checked once. Three controls give three pairs. QRect::intersects
        // needs a shared pixel, so controls that only touch at an edge pass.
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    overlaps.append(controls[i]->objectName() + QStringLiteral(" / ")
                                    + controls[j]->objectName());
            }
        }
    }
    return overlaps;
}

} // namespace

// Every window of the program, made as the program shows it.
class tst_AllWindows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // emplace destroys the previous row's document and makes a new one before the calendar is
        // saved into it.
        document.emplace();
        openViews(*document);
    }
    // Both font tests share one data table, so a window is judged in the same rows for text fit
    // and for screen fit.
    void textsFit_data() { windowsInFonts_data(); }
    void textsFit();
    void f1OpensTheFocusedWindowsTopic_data() { windows_data(); }
    void f1OpensTheFocusedWindowsTopic();
    void windowsFitTheScreen_data() { windowsInFonts_data(); }
    void windowsFitTheScreen();

private:
    void windows_data();
    void windowsInFonts_data();

    TemporaryHome home;
    ScriptedMessages messages;
    std::optional<CalendarDocument> document;
};

void tst_AllWindows::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("topic"); // what F1 opens on it
    // One row per window, named after it.
    for (const auto &[window, topic] : Windows)
        QTest::addRow("%s", window) << QString::fromLatin1(window) << topic;
}

void tst_AllWindows::windowsInFonts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("family");
    // Every window is paired with every family: 20 windows by 4 families gives 80 rows.
    for (const auto &shown : Windows) {
        for (const char *family : DesktopFamilies)
            QTest::addRow("%s, %s", shown.first, family)
                << QString::fromLatin1(shown.first) << QString::fromLatin1(family);
    }
}

void tst_AllWindows::textsFit()
{
    QFETCH(QString, window);
    QFETCH(QString, family);
    const DesktopFont font(family);
    // If the family is not installed, Qt resolves to a fallback and this comparison fails instead
    // of silently testing another font.
    QCOMPARE(resolvedFamily(QApplication::font()), family);
    bool visited = false;
    visitWindow(*document, window, [&visited](QWidget &shown) {
        visited = true;
        const QStringList cut = textsThatDoNotFit(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    });
    // visited stays false if the window was never shown or exposed, so a missed check cannot pass
    // quietly.
    QVERIFY(visited);
}

void tst_AllWindows::f1OpensTheFocusedWindowsTopic()
{
    QFETCH(QString, window);
    QFETCH(int, topic);
    QList<int> shown;
    // The viewer only records the topics asked for, so the test can compare them afterwards.
    installHelpViewer([&shown](int asked) { shown.append(asked); });
    installHelpKey();
    visitWindow(*document, window, [](QWidget &visited) {
        // F1 goes to the focused control, or to the window itself when nothing in it has focus.
        QWidget *focus = visited.focusWidget() ? visited.focusWidget() : &visited;
        QTest::keyClick(focus, Qt::Key_F1);
    });
    // The recording viewer holds a reference to shown, so it is replaced before shown goes out of
    // scope.
    installHelpViewer({});
    // Exactly one request with the expected topic passes. No request, a second request or a wrong
    // topic fails.
    QCOMPARE(shown, QList<int>{topic});
}

// Each window lies wholly on the screen's available area, and none of its controls covers
// another (run on a 1280 x 800 screen, and as tst_AllWindows.2x on 2560 x 1600 at 2x), in each
// desktop font: a window grown to fit its texts must still fit.
void tst_AllWindows::windowsFitTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QString, family);
    const DesktopFont font(family);
    QCOMPARE(resolvedFamily(QApplication::font()), family);
    bool visited = false;
    visitWindow(*document, window, [&visited](QWidget &shown) {
        visited = true;
        // The available geometry leaves out desktop panels, and the frame geometry includes the
        // title bar and border. A window only fits if its whole frame is inside.
        const QRect available = shown.screen()->availableGeometry();
        QVERIFY2(available.contains(shown.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(shown.frameGeometry().x())
                                .arg(shown.frameGeometry().y())
                                .arg(shown.frameGeometry().width())
                                .arg(shown.frameGeometry().height())));
        const QStringList overlaps = overlappingControls(shown);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral("; "))));
    });
    QVERIFY(visited);
}

// QTEST_MAIN creates the application and runs each private slot for every data row. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_AllWindows)
#include "tst_AllWindows.moc"
