/*
 * Checks QtDialogs::chooseFont against the real QFontDialog, answered by a ModalScript that
 * records the font the dialog opened with and then accepts, changes or rejects it. One test checks
 * that a stored FontChoice opens as the matching or substituted font and comes back exactly as
 * stored when accepted. The other checks which stored fields survive an edited pick, and that
 * rejecting yields no choice.
 */
#include "tests/store/modalscript.h"
#include "widgets/systemdialogs.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QtTest>

namespace {
// The real font dialog, answered by a script: what it showed on opening is kept.
struct FontDialogRun {
    // The script step runs when the modal dialog appears; it records currentFont before answer can
    // change it.
    explicit FontDialogRun(std::function<void(QFontDialog &)> answer)
    {
        script.then([this, answer](QWidget &window) {
            // The cast relies on the scripted window being the font dialog that chooseFont opened.
            auto &dialog = static_cast<QFontDialog &>(window);
            opened = dialog.currentFont();
            answer(dialog);
        });
    }

    ModalScript script;
    QFont opened;
};

void acceptUnchanged(QFontDialog &dialog)
{
    dialog.accept();
}
} // namespace

class tst_SystemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void fontAcceptedUnchanged_data();
    void fontAcceptedUnchanged();
    void fontChanged_data();
    void fontChanged();
};

void tst_SystemDialogs::fontAcceptedUnchanged_data()
{
    QTest::addColumn<FontChoice>("stored");
    // An empty family leaves the substitute open; the test only requires a listed family other
    // than the stored name.
    QTest::addColumn<QString>("openedFamily"); // empty: the system's substitute
    QTest::addColumn<double>("openedSize");    // the dialog offers whole points only

    QTest::addRow("Arial Bold 32")
        << FontChoice{QStringLiteral("Arial"), 32, true, false, false, false}
        << QStringLiteral("Liberation Sans") << 32.0;
    QTest::addRow("Times New Roman Italic 12")
        << FontChoice{QStringLiteral("Times New Roman"), 12, false, true, false, false}
        << QStringLiteral("Liberation Serif") << 12.0;
    QTest::addRow("Liberation Serif Regular 28")
        << FontChoice{QStringLiteral("Liberation Serif"), 28, false, false, false, false}
        << QStringLiteral("Liberation Serif") << 28.0;
    // The dialog opens at 11 points, yet accepting unchanged returns 10.5, so chooseFont keeps the
    // stored size when nothing was changed.
    QTest::addRow("Arial Bold Italic underlined 10.5: the half point stays")
        << FontChoice{QStringLiteral("Arial"), 10.5, true, true, false, true}
        << QStringLiteral("Liberation Sans") << 11.0;
    // The fifth field is strikethru, so this row also checks that strike-out reaches the dialog
    // with a missing face.
    QTest::addRow("not installed")
        << FontChoice{QStringLiteral("Ombrel Missing Face"), 14, true, false, true, false}
        << QString() << 14.0;
}

void tst_SystemDialogs::fontAcceptedUnchanged()
{
    QFETCH(FontChoice, stored);
    QFETCH(QString, openedFamily);
    FontDialogRun run(acceptUnchanged);
    QtDialogs dialogs;

    const std::optional<FontChoice> chosen = dialogs.chooseFont(stored);
    QCOMPARE(run.script.titles.size(), 1);
    if (openedFamily.isEmpty()) {
        QVERIFY(run.opened.family() != stored.name);
        QVERIFY(QFontDatabase::families().contains(run.opened.family()));
    } else {
        QCOMPARE(run.opened.family(), openedFamily);
    }
    QTEST(run.opened.pointSizeF(), "openedSize");
    QCOMPARE(run.opened.bold(), stored.bold);
    QCOMPARE(run.opened.italic(), stored.italic);
    QCOMPARE(run.opened.underline(), stored.underline);
    QCOMPARE(run.opened.strikeOut(), stored.strikethru);
    QVERIFY(chosen);
    // The returned choice equals the stored one, including the stored name rather than the
    // substitute that was shown.
    QCOMPARE(*chosen, stored);
}

void tst_SystemDialogs::fontChanged_data()
{
    QTest::addColumn<QFont>("picked");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<std::optional<FontChoice>>("expected");

    QFont smaller(QStringLiteral("Liberation Sans"));
    smaller.setPointSizeF(20);
    smaller.setBold(true);
    // Arial opens as Liberation Sans, so a pick differing only in size and weight keeps Arial as
    // the name.
    QTest::addRow("only the size: the stored name stays")
        << smaller << true
        << std::optional(FontChoice{QStringLiteral("Arial"), 20, true, false, false, false});
    QFont regular = smaller;
    regular.setPointSizeF(32);
    regular.setBold(false);
    QTest::addRow("only the weight")
        << regular << true
        << std::optional(FontChoice{QStringLiteral("Arial"), 32, false, false, false, false});
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPointSizeF(18);
    mono.setItalic(true);
    // A different family replaces the stored name.
    QTest::addRow("another family") << mono << true
                                    << std::optional(FontChoice{QStringLiteral("Liberation Mono"),
                                                                18, false, true, false, false});
    // Rejecting returns an empty optional whatever font was set.
    QTest::addRow("cancelled") << mono << false << std::optional<FontChoice>();
}

void tst_SystemDialogs::fontChanged()
{
    QFETCH(QFont, picked);
    QFETCH(bool, accepted);
    FontDialogRun run([picked, accepted](QFontDialog &dialog) {
        dialog.setCurrentFont(picked);
        if (accepted)
            dialog.accept();
        else
            dialog.reject();
    });
    QtDialogs dialogs;

    const FontChoice arialBold{QStringLiteral("Arial"), 32, true, false, false, false};
    QTEST(dialogs.chooseFont(arialBold), "expected");
    QCOMPARE(run.script.titles.size(), 1);
}

QTEST_MAIN(tst_SystemDialogs)
#include "tst_SystemDialogs.moc"
