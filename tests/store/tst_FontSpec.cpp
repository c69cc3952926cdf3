/*
 * Checks that FontSpec's conversions give the same QFont as the hand-built code did, for four
 * uses, and that FontSpec and FontChoice convert into each other field for field. Each row of the
 * first test pairs a stored font with a use; handBuilt and converted each build a font from it,
 * and the two are compared on value, resolve mask, family list, point size and pixel size. The
 * second test runs a few specs through toChoice and FontSpec::of.
 */
#include "store/calendar.h"

#include <QTest>

// FontSpec::toQFont is the one way a stored font becomes a QFont. Each place that draws with it
// built its QFont by hand before; these cases hold every place to the font it built then.

namespace {
// Each value selects one matching branch in both handBuilt and converted.
enum class Use {
    Page,       // drawn on a page: 8 points when no size is stored
    Sample,     // the style dialog's sample: no size stored takes the label's own
    FontDialog, // the system font dialog opens on it: 10 points when no size is stored
    Device,     // the device-level text path: whole points as pixels at the device's resolution
};

// Resolution for the Device use, against 72 points per inch.
constexpr double DeviceDpi = 600;

int devicePixels(const FontSpec &spec)
{
    // Size is rounded to whole points before scaling, then clamped to at least 1: 12.75 becomes 13
    // points, 13 * 600 / 72 = 108.33, giving 108 px; 0.4 becomes 0 points and -3 gives -25, so
    // both end at 1 px.
    return qMax(1, qRound(qRound(spec.size) * DeviceDpi / 72));
}

// The fonts as each place built them by hand.
QFont handBuilt(const FontSpec &spec, Use use)
{
    // Each setter marks its attribute in the font's resolve mask, which the test compares, so
    // which setters run matters as well as the values they set.
    QFont font(spec.name);
    switch (use) {
    case Use::Page:
        font.setPointSizeF(spec.size > 0 ? spec.size : 8);
        break;
    case Use::Sample:
        // With no positive size, Sample never sets a point size and the font keeps its default.
        if (spec.size > 0)
            font.setPointSizeF(spec.size);
        break;
    case Use::FontDialog:
        font.setPointSizeF(spec.size > 0 ? spec.size : 10);
        break;
    // Device sets weight through setWeight, sets the styles itself and returns early, so the
    // shared setters below never run for it.
    case Use::Device:
        font.setPixelSize(devicePixels(spec));
        font.setWeight(spec.bold ? QFont::Bold : QFont::Normal);
        font.setItalic(bool(spec.italic));
        font.setUnderline(bool(spec.underline));
        font.setStrikeOut(bool(spec.strikethru));
        return font;
    }
    // Shared by Page, Sample and FontDialog; each stored flag is turned into a plain bool.
    font.setBold(bool(spec.bold));
    font.setItalic(bool(spec.italic));
    font.setStrikeOut(bool(spec.strikethru));
    font.setUnderline(bool(spec.underline));
    return font;
}

// The calls under test, one per use; the fallback passed in matches the size the hand-built branch
// uses when none is stored.
QFont converted(const FontSpec &spec, Use use)
{
    switch (use) {
    case Use::Page:
        return spec.toQFont(8);
    case Use::Sample:
        return spec.toChoice().toQFont();
    case Use::FontDialog:
        return spec.toChoice().toQFont(10);
    case Use::Device: {
        // No fallback is given because the pixel size set next replaces the point size.
        QFont font = spec.toQFont();
        font.setPixelSize(devicePixels(spec));
        return font;
    }
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QString describe(const QFont &font)
{
    // Builds the failure message; the resolve mask is printed in hex.
    return QStringLiteral("%1 %2pt %3px weight %4 italic %5 underline %6 strikeout %7 mask %8")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.pixelSize())
        .arg(font.weight())
        .arg(font.italic())
        .arg(font.underline())
        .arg(font.strikeOut())
        .arg(font.resolveMask(), 0, 16);
}
} // namespace

Q_DECLARE_METATYPE(FontSpec)
Q_DECLARE_METATYPE(Use)

class tst_FontSpec : public QObject
{
    Q_OBJECT

private slots:
    void sameFontAsBefore_data();
    void sameFontAsBefore();
    void choiceRoundTrip_data();
    void choiceRoundTrip();
};

void tst_FontSpec::sameFontAsBefore_data()
{
    QTest::addColumn<FontSpec>("spec");
    // Beyond plain cases, rows cover zero and negative sizes that take the fallback, a sub-point
    // size that rounds to 0, a family not installed, an empty name and styles read from a file as
    // 1.
    const QList<std::pair<const char *, FontSpec>> specs = {
        {"Arial 10 plain", {QStringLiteral("Arial"), 10, false, false, false, false}},
        {"Arial 28 bold", {QStringLiteral("Arial"), 28, true, false, false, false}},
        {"Times 12.75 italic",
         {QStringLiteral("Times New Roman"), 12.75f, false, true, false, false}},
        {"Arial 9 underline", {QStringLiteral("Arial"), 9, false, false, false, true}},
        {"Arial 14 strikeout", {QStringLiteral("Arial"), 14, false, false, true, false}},
        {"every style", {QStringLiteral("Liberation Serif"), 36, true, true, true, true}},
        {"no size stored", {QStringLiteral("Arial"), 0, true, false, false, false}},
        {"negative size", {QStringLiteral("Arial"), -3, false, true, false, false}},
        {"half a point", {QStringLiteral("Arial"), 0.4f, false, false, false, false}},
        {"missing family", {QStringLiteral("Ombrel No Face"), 11, false, false, false, false}},
        {"no name", {QString(), 12, false, false, false, false}},
        {"styles stored as 1",
         {QStringLiteral("Arial"), 16, Flag::fromFile(1), Flag::fromFile(1), Flag::fromFile(1),
          Flag::fromFile(1)}},
    };
    QTest::addColumn<Use>("use");
    const QList<std::pair<const char *, Use>> uses = {{"page", Use::Page},
                                                      {"sample", Use::Sample},
                                                      {"font dialog", Use::FontDialog},
                                                      {"device", Use::Device}};
    // Crosses every spec with every use, 12 × 4 = 48 rows named like "Arial 28 bold, page".
    for (const auto &[specName, spec] : specs)
        for (const auto &[useName, use] : uses)
            QTest::addRow("%s, %s", specName, useName) << spec << use;
}

void tst_FontSpec::sameFontAsBefore()
{
    QFETCH(FontSpec, spec);
    QFETCH(Use, use);
    const QFont before = handBuilt(spec, use);
    const QFont now = converted(spec, use);
    // The resolve mask and family list are checked besides equality, so a font that sets different
    // attributes or lists families differently still fails.
    QVERIFY2(
        now == before && now.resolveMask() == before.resolveMask()
            && now.families() == before.families(),
        qPrintable(QStringLiteral("before: %1\nnow:    %2").arg(describe(before), describe(now))));
    // Checked separately so a mismatch reports the two sizes as numbers.
    QCOMPARE(now.pointSizeF(), before.pointSizeF());
    QCOMPARE(now.pixelSize(), before.pixelSize());
}

void tst_FontSpec::choiceRoundTrip_data()
{
    QTest::addColumn<FontSpec>("spec");
    QTest::addColumn<FontChoice>("choice");
    QTest::addRow("plain") << FontSpec{QStringLiteral("Arial"), 10, false, false, false, false}
                           << FontChoice{QStringLiteral("Arial"), 10, false, false, false, false};
    QTest::addRow("every style")
        << FontSpec{QStringLiteral("Times New Roman"), 12.5f, true, true, true, true}
        << FontChoice{QStringLiteral("Times New Roman"), 12.5f, true, true, true, true};
    // A zero size is kept as 0 in both directions, not replaced by a fallback.
    QTest::addRow("no size") << FontSpec{QStringLiteral("Arial"), 0, false, true, false, true}
                             << FontChoice{QStringLiteral("Arial"), 0, false, true, false, true};
}

void tst_FontSpec::choiceRoundTrip()
{
    QFETCH(FontSpec, spec);
    QFETCH(FontChoice, choice);
    // Each row is checked both ways: spec to choice, then choice back to spec.
    QCOMPARE(spec.toChoice(), choice);
    QCOMPARE(FontSpec::of(choice), spec);
}

QTEST_MAIN(tst_FontSpec)
#include "tst_FontSpec.moc"
