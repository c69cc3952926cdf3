/*
 * Builds the lock dialog at fixed positions measured with twips(), fills it from the calendar's
 * current LockSettings, and on Accept gathers the controls back into a LockSettings that it hands
 * to lockCalendar. The four check boxes and three message boxes sit in arrays whose order matches
 * settings.options and settings.messages index for index. Only the constructor's loops and
 * acceptClicked read or write them. The password box starts with the password the caller passes
 * and is emptied in the destructor. Accept can first ask for confirmation and for the old
 * password, and it leaves the dialog open when either is refused.
 */
#include "store/ui/lockdialog.h"

#include "platform/helptopics.h"
#include "platform/messages.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/calendarlock.h"
#include "store/ui/dialogparts.h"
#include "store/ui/passworddialog.h"
#include "widgets/windowlayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Left, top and height go through twips(), but width is used as given, because callers pass a
// width that already includes extra.
QGroupBox *makeFrame(const QString &title, int top, int height, int width, QWidget *parent)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setGeometry(twips(120), twips(top), width, twips(height));
    return frame;
}

// The widest of the texts as the given kind of control shows them in the window's font.
template<typename Control> int widestHint(const auto &texts, const QWidget *window)
{
    // Each text gets a throwaway control in the window's font, and the largest sizeHint width is
    // kept. An empty list gives 0.
    int widest = 0;
    for (const QString &text : texts) {
        Control probe(text);
        probe.setFont(window->font());
        widest = qMax(widest, probe.sizeHint().width());
    }
    return widest;
}
} // namespace

LockDialog::LockDialog(CalendarDocument &document, const QString &typedPassword, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_document(document)
{
    setObjectName(QStringLiteral("LockDialog"));
    const std::array<QString, 4> options
        = {QStringLiteral("This calendar may be EDITED."),
           QStringLiteral("This calendar may be PRINTED."),
           QStringLiteral("This calendar may be EXPORTED (as a composite file) or COPIED."),
           QStringLiteral("If this calendar is loaded from a composite file, the parts are NOT "
                          "auto-deleted.")};
    const std::array<QString, 3> when
        = {QStringLiteral("When LOADING"), QStringLiteral("When PRINTING"),
           QStringLiteral("When EXPORTING")};
    // The window widens when this font needs more room for the longest permission, and the
    // message boxes move right for the longest "When" label.
    const int extra = qMax(0, widestHint<QCheckBox>(options, this) - twips(6960));
    // The label column is never narrower than twips(1560), and it widens to fit the longest "When"
    // label in this font.
    const int labelWidth = qMax(twips(1560), widestHint<QLabel>(when, this));
    const int frameWidth = twips(7200) + extra;
    setFixedSize(twips(7440) + extra, twips(6780));

    auto *permissions
        = makeFrame(QStringLiteral("Permissions (what the user CAN do with this calendar)"), 120,
                    2520, frameWidth, this);
    for (size_t i = 0; i < options.size(); ++i) {
        // Check boxes stand at twips(300), 600, 900 and 1200 within the frame, in the order of
        // options and of settings.options.
        m_lockOptions[i] = new QCheckBox(options[i], permissions);
        m_lockOptions[i]->setObjectName(QStringLiteral("chkOpt%1").arg(i));
        m_lockOptions[i]->setGeometry(twips(120), twips(300 + 300 * int(i)), twips(6960) + extra,
                                      twips(285));
    }
    // The note sits at twips(1560), below the last of the four check boxes.
    m_note = new QLabel(noteText(), permissions);
    m_note->setObjectName(QStringLiteral("picNote"));
    m_note->setTextFormat(Qt::RichText);
    m_note->setFont(arialFont(8));
    m_note->setAutoFillBackground(true);
    // The note takes the button colour as its background and black as its text colour, so the rich
    // text reads as a separate panel within the frame.
    QPalette note = m_note->palette();
    note.setColor(QPalette::Window, note.color(QPalette::Button));
    note.setColor(QPalette::WindowText, Qt::black);
    m_note->setPalette(note);
    m_note->setGeometry(twips(120), twips(1560), twips(6960) + extra, twips(840));

    auto *texts = makeFrame(
        QStringLiteral("Texts which may appear prior to performing an operation (OPTIONAL)"), 2760,
        1380, frameWidth, this);
    // The message boxes start after the label column. Each width is chosen so that the right edge
    // stays at twips(7080) + extra, however wide the labels are.
    const int boxLeft = twips(120) + labelWidth;
    for (size_t i = 0; i < when.size(); ++i) {
        // The rows stand at twips(300), 640 and 980.
        const int top = 300 + 340 * int(i);
        auto *label = new QLabel(when[i], texts);
        label->setGeometry(twips(120), twips(top), labelWidth, twips(315));
        m_unlockDate[i] = new QLineEdit(texts);
        m_unlockDate[i]->setObjectName(QStringLiteral("txtWhen%1").arg(i));
        m_unlockDate[i]->setGeometry(boxLeft, twips(top), twips(7080) + extra - boxLeft,
                                     twips(315));
    }

    auto *password = makeFrame(QStringLiteral("Password"), 4260, 1800, frameWidth, this);
    m_passwordEdit = makePasswordBox(QStringLiteral("txtPass"), password);
    m_passwordEdit->setGeometry(twips(120), twips(300), twips(1800), twips(315));
    auto *passwordNote = new QLabel(
        QStringLiteral("A password prevents your settings being altered against your desires. "
                       "Note that this calendar on YOUR computer will always have full "
                       "permissions, but your password will be required in order to alter those "
                       "permissions. A blank password clears all permissions."),
        password);
    passwordNote->setObjectName(QStringLiteral("lblPassword"));
    passwordNote->setWordWrap(true);
    passwordNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    passwordNote->setGeometry(twips(2040), twips(300), twips(5040) + extra, twips(1380));

    auto *helpButton = makeHelpButton(HelpTopic::Lock, this);
    helpButton->setGeometry(twips(120), twips(6240), twips(420), twips(420));
    auto *acceptButton = makeButton(QStringLiteral("btnAccept"), QStringLiteral("Accept"), this);
    acceptButton->setGeometry(twips(4800) + extra, twips(6240), twips(1200), twips(420));
    acceptButton->setDefault(true);
    auto *cancelButton = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(twips(6120) + extra, twips(6240), twips(1200), twips(420));
    connect(acceptButton, &QPushButton::clicked, this, &LockDialog::acceptClicked);
    connect(cancelButton, &QPushButton::clicked, this, &LockDialog::reject);

    // Each control takes the value at the same index, so reordering the arrays above would swap
    // the settings they show.
    const LockSettings settings = lockSettings(m_document.calendar());
    for (size_t i = 0; i < m_lockOptions.size(); ++i)
        m_lockOptions[i]->setChecked(settings.options[i]);
    for (size_t i = 0; i < m_unlockDate.size(); ++i)
        m_unlockDate[i]->setText(settings.messages[i]);
    // The password box starts with the password the caller passes, which can be empty.
    m_passwordEdit->setText(typedPassword);
    fitTexts(this);
    centreOnScreen(this);
}

LockDialog::~LockDialog()
{
    // The typed password is removed from the box when the dialog is destroyed, not earlier.
    m_passwordEdit->clear();
}

// Static, so the text can be had without building a dialog.
QString LockDialog::noteText()
{
    return QStringLiteral("<b>NOTE</b> that Ombrel maintains a 'creator' identity in the calendar "
                          "files, and the creator is<br><b><i>always</i></b> granted full "
                          "permissions. This explains how it's possible to fully lock "
                          "calendars<br>(only allow printing) and yet be able to save them as "
                          "composite files for distribution...");
}

// Returning early from this method leaves the dialog open with the user's choices intact.
void LockDialog::acceptClicked()
{
    LockSettings settings;
    for (size_t i = 0; i < m_lockOptions.size(); ++i)
        settings.options[i] = m_lockOptions[i]->isChecked();
    for (size_t i = 0; i < m_unlockDate.size(); ++i)
        settings.messages[i] = m_unlockDate[i]->text();
    settings.password = m_passwordEdit->text();

    // permitsNothing decides whether the settings leave the user nothing to do. The user is asked
    // only then, and answering No keeps the dialog open.
    if (permitsNothing(settings)
        && !askYesNo(QStringLiteral("You have specified that this calendar not be editable nor "
                                    "printable - so what exactly is the end user supposed to do "
                                    "with this calendar?")
                     + CRLF + CRLF + QStringLiteral("Do you wish to continue with these options?")))
        return;
    // The old password is asked for only when the new settings would change or remove the stored
    // one. ToChange words the prompt "change", and any other result except None words it "remove".
    const OldPasswordCheck check = oldPasswordNeeded(m_document.calendar(), settings.password);
    if (check != OldPasswordCheck::None) {
        const QString change = check == OldPasswordCheck::ToChange ? QStringLiteral("change")
                                                                   : QStringLiteral("remove");
        // Passing nullptr means the old password is only checked and not handed back.
        if (!PasswordDialog::confirmPassword(m_document.calendar(),
                                             QStringLiteral("In order to ") + change
                                                 + QStringLiteral(" the password assigned to this "
                                                                  "calendar file, you must now "
                                                                  "enter the old password as "
                                                                  "confirmation..."),
                                             nullptr, this))
            return;
    }
    // The outcome of locking is shown, but it does not decide whether the dialog closes: accept()
    // follows either way.
    showOutcome(lockCalendar(m_document, settings));
    accept();
}
