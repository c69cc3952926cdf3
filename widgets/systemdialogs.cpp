#include "widgets/systemdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>

namespace {
// The family the system draws a stored name with: fontconfig gives "Arial" its metric twin
// Liberation Sans, and a family that is not installed its substitute.
QString drawnFamily(const QString &name)
{
    return QFontInfo(QFont(name)).family();
}

bool sameChoice(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.bold() == b.bold()
           && a.italic() == b.italic() && a.strikeOut() == b.strikeOut()
           && a.underline() == b.underline();
}
} // namespace

// The dialog lists installed families only, so it is opened on the family the stored name is
// drawn with. What comes back unchanged keeps the stored font, name and all, and keeping the
// family keeps the stored name: "Arial" stays "Arial" in the file and prints as its twin.
std::optional<FontChoice> QtDialogs::chooseFont(const FontChoice &initial)
{
    const QString family = drawnFamily(initial.name);
    // The platform's own dialog may match families its own way; Qt's keeps what it is given.
    QFontDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    FontChoice drawn = initial;
    drawn.name = family;
    dialog.setCurrentFont(drawn.toQFont(10));
    const QFont opened = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QFont chosen = dialog.selectedFont();
    if (sameChoice(chosen, opened))
        return initial;
    return FontChoice{chosen.family() == family ? initial.name : chosen.family(),
                      float(chosen.pointSizeF()),
                      chosen.bold(),
                      chosen.italic(),
                      chosen.strikeOut(),
                      chosen.underline()};
}

std::optional<QColor> QtDialogs::chooseColour(const QColor &initial)
{
    const QColor start = initial.isValid() ? initial : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid())
        return {};
    return chosen;
}

QString QtDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QString QtDialogs::saveFileName(const QString &title, const QString &suggestedPath,
                                const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(QApplication::activeWindow(), title, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Qt's own dialog adds the suffix before its overwrite question; a desktop's native dialog
    // may ask about the typed name only and let the suffixed file be replaced unasked.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
