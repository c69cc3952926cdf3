#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include <functional>

// The control of that name in a window; a missing one ends the test run.
template<typename T> T *control(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QLatin1String(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Answers modal dialogs as a user would: each modal window that appears gets the next action
// of the script, and its title is recorded. A modal window the script has no action for is
// rejected and recorded with "unexpected: " before its title, so a test never hangs on it.
class ModalScript : public QObject
{
public:
    using Action = std::function<void(QWidget &)>;

    ModalScript() { poll(); }

    ModalScript &then(Action action)
    {
        actions.enqueue(std::move(action));
        return *this;
    }

    // Types text into the named box, then clicks the named button.
    static Action type(const char *box, const QString &text, const char *button)
    {
        return [box, text, button](QWidget &window) {
            window.findChild<QLineEdit *>(QLatin1String(box))->setText(text);
            click(button)(window);
        };
    }
    static Action click(const char *button)
    {
        return [button](QWidget &window) {
            window.findChild<QAbstractButton *>(QLatin1String(button))->click();
        };
    }

    QStringList titles;

private:
    void poll()
    {
        QTimer::singleShot(5, this, [this] {
            QWidget *window = QApplication::activeModalWidget();
            // The busy window is no question: it comes and goes with the work.
            if (!window || !window->isVisible() || handled.contains(window)
                || window->inherits("BusyWindow")) {
                poll();
                return;
            }
            handled.append(window);
            poll();
            if (actions.isEmpty()) {
                titles.append(QStringLiteral("unexpected: ") + window->windowTitle());
                if (auto *dialog = qobject_cast<QDialog *>(window))
                    dialog->reject();
                return;
            }
            titles.append(window->windowTitle());
            actions.dequeue()(*window);
        });
    }

    QQueue<Action> actions;
    QList<QPointer<QWidget>> handled;
};
