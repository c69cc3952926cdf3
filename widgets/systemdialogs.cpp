#include "widgets/systemdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

std::optional<FontChoice> QtDialogs::chooseFont(const FontChoice &initial)
{
    QFont font(initial.name);
    font.setPointSizeF(initial.size > 0 ? initial.size : 10);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setStrikeOut(initial.strikethru);
    font.setUnderline(initial.underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (!ok)
        return {};
    return FontChoice{chosen.family(), float(chosen.pointSizeF()), chosen.bold(),
                      chosen.italic(), chosen.strikeOut(),         chosen.underline()};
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
