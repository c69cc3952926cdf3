#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Controls that the store's dialogs share.

// A password box: at most MaxPasswordLength characters, each shown as "x".
QLineEdit *makePasswordBox(const QString &name, QWidget *parent);
// A push button carrying its control name as object name.
QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent);
// The help button, showing the topic.
QToolButton *makeHelpButton(int topic, QWidget *parent);
