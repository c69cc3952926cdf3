/*
 * Base for the designer's modeless dialogs, plus two helpers they share. The document's changed
 * signal calls showDocument while the dialog is visible, so every save, the dialog's own included,
 * shows the stored values again.
 */
#include "wizard/designerdialog.h"

#include "platform/messages.h"
#include "platform/support.h"
#include "store/calendardocument.h"
#include "widgets/helpwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

void saveDesign(CalendarDocument &document)
{
    // Stage::PaperChosen, so a save from the designer does not mark the design as done.
    showOutcome(document.saveWithStage(Stage::PaperChosen));
}

DesignerDialog::DesignerDialog(CalendarDocument &document, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_document(document)
{
    setModal(false);
    // A hidden dialog skips this; it shows fresh values when opened and shown again.
    connect(&document, &CalendarDocument::changed, this, [this] {
        if (isVisible())
            showDocument();
    });
}

void DesignerDialog::saveChange() const
{
    saveDesign(m_document);
}

QPushButton *DesignerDialog::addContinueButton()
{
    auto *button
        = named(new QPushButton(QStringLiteral("Continue"), this), QStringLiteral("btnContinue"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // As the default button it answers Enter.
    button->setDefault(true);
    return button;
}

QToolButton *DesignerDialog::addHelpButton(int topic)
{
    auto *button = named(new QToolButton(this), QStringLiteral("btnHelp"));
    button->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connectHelp(button, topic);
    return button;
}

void paintLabel(QLabel *label, const QColor &text, const QColor &background)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    // Without the background fill, the Window colour set above would not be painted behind the
    // text.
    label->setAutoFillBackground(true);
}
