/*
 * Shows a MessageRequest in a QMessageBox and turns the pressed button back into a MessageReply.
 * Four small switches translate between the program's enums and Qt's buttons and icons. A value
 * outside the listed cases falls back to OK, no icon, or the caller's fallback. show blocks in
 * exec until the box is answered, then passes its result through fromButton, where anything but
 * the five known buttons becomes the escape reply picked from the button set.
 */
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::StandardButton toButton(MessageReply reply)
{
    switch (reply) {
    case MessageReply::Ok:
        return QMessageBox::Ok;
    case MessageReply::Cancel:
        return QMessageBox::Cancel;
    case MessageReply::Yes:
        return QMessageBox::Yes;
    case MessageReply::No:
        return QMessageBox::No;
    case MessageReply::Retry:
        return QMessageBox::Retry;
    }
    // Reached only for a value outside the enum's listed cases.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons toButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Any result other than these five buttons, such as the box being closed, becomes fallback.
MessageReply fromButton(int button, MessageReply fallback)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageReply::Ok;
    case QMessageBox::Cancel:
        return MessageReply::Cancel;
    case QMessageBox::Yes:
        return MessageReply::Yes;
    case QMessageBox::No:
        return MessageReply::No;
    case QMessageBox::Retry:
        return MessageReply::Retry;
    default:
        return fallback;
    }
}
} // namespace

MessageReply QtMessages::show(const MessageRequest &request)
{
    QString text = request.text;
    // Windows-style line breaks in the request become single newlines before the box shows the
    // text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Parented to the window that is active at the time, if any.
    QMessageBox box(toIcon(request.icon), request.title, text, toButtons(request.buttons),
                    QApplication::activeWindow());
    box.setDefaultButton(toButton(request.defaultReply));
    // Plain text, so characters that look like markup appear exactly as written.
    box.setTextFormat(Qt::PlainText);
    // Closing the box counts as its cancel answer (or No, or OK where that is the only one).
    const MessageReply escape = request.buttons == MessageButtons::YesNo ? MessageReply::No
                                : request.buttons == MessageButtons::Ok  ? MessageReply::Ok
                                                                         : MessageReply::Cancel;
    // Example: closing a YesNoCancel box gives Cancel, a YesNo box gives No, and an Ok box gives
    // Ok.
    return fromButton(box.exec(), escape);
}
