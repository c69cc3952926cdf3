/*
 * Builds the small controls that the store's dialogs share, each given the object name passed in
 * so that it can be looked up by name.
 */
#include "store/ui/dialogparts.h"

#include "platform/support.h"
#include "store/password.h"
#include "widgets/helpwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

QLineEdit *makePasswordBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // The box accepts no more than MaxPasswordLength characters, whether typed or pasted.
    box->setMaxLength(MaxPasswordLength);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 120;")); // "x"
    return box;
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The icon comes from parent->style(), so parent must not be null. connectHelp ties the button to
// the help topic.
QToolButton *makeHelpButton(int topic, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btnHelp"));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DialogHelpButton));
    connectHelp(button, topic);
    return button;
}
