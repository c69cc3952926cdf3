#include "shell/homewindow.h"

#include "platform/appinfo.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "shell/navigation.h"
#include "platform/support.h"
#include "widgets/busyprogress.h"
#include "shell/startup.h"
#include "widgets/windowlayout.h"
#include "store/caldef.h"
#include "store/catalogue.h"
#include "platform/useridentity.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

#include <sys/syscall.h>
#include <unistd.h>

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString OpenCaption = QStringLiteral("Open an existing calendar");

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

QString Hex(qint64 value)
{
    // Negative values as their 32-bit two's complement, as the system's own tools show them.
    return QString::number(value < 0 ? quint32(qint32(value)) : quint64(value), 16).toUpper();
}

QLabel *MakeLabel(const QString &name, const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

QPushButton *MakeButton(const QString &name, const QString &text, const QFont &font,
                        QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(font);
    return button;
}
} // namespace

HomeWindow::HomeWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HomeWindow"));
    setWindowTitle(QStringLiteral("Ombrel: Calendar Creator"));
    setFixedSize(Twips(6000), Twips(5520));

    QFont welcomeFont(QStringLiteral("Times New Roman"), 20, QFont::Bold);
    welcomeFont.setStyleHint(QFont::Serif);
    lblWelcome = MakeLabel(QStringLiteral("lblWelcome"), QStringLiteral("Welcome to Ombrel!"),
                           welcomeFont, this);
    lblWelcome->setStyleSheet(QStringLiteral("color: #000080;"));
    lblWelcome->setAlignment(Qt::AlignCenter);
    lblWelcome->setGeometry(Twips(120), Twips(120), Twips(5760), Twips(600));

    lblActivity1 = MakeLabel(QStringLiteral("lblActivity1"), QStringLiteral("Would you like to..."),
                             ArialFont(9.75), this);
    lblActivity1->setGeometry(Twips(240), Twips(840), Twips(5520), Twips(300));
    btnCreate = MakeButton(QStringLiteral("btnCreate"), QStringLiteral("Create a new calendar"),
                           ArialFont(12, true), this);
    btnCreate->setGeometry(Twips(480), Twips(1140), Twips(5040), Twips(600));

    lblActivity2
        = MakeLabel(QStringLiteral("lblActivity2"), QStringLiteral("or..."), ArialFont(9.75), this);
    lblActivity2->setGeometry(Twips(240), Twips(1860), Twips(5520), Twips(300));
    btnOpen = MakeButton(QStringLiteral("btnOpen"), OpenCaption, ArialFont(12, true), this);
    btnOpen->setGeometry(Twips(480), Twips(2160), Twips(5040), Twips(600));
    selExCal = new QComboBox(this);
    selExCal->setObjectName(QStringLiteral("selExCal"));
    selExCal->setEditable(false);
    selExCal->setGeometry(Twips(480), Twips(2820), Twips(5040), Twips(330));

    QFont noExistingFont = ArialFont(9.75, true);
    noExistingFont.setItalic(true);
    lblNoExisting = MakeLabel(QStringLiteral("lblNoExisting"),
                              QStringLiteral("The \"Open existing calendar\" option is not "
                                             "available until you have created at least one "
                                             "calendar."),
                              noExistingFont, this);
    lblNoExisting->setWordWrap(true);
    lblNoExisting->setAlignment(Qt::AlignCenter);
    lblNoExisting->setGeometry(Twips(480), Twips(2160), Twips(5040), Twips(990));

    btnManage = MakeButton(QStringLiteral("btnManage"), QStringLiteral("Manage calendar"),
                           ArialFont(9.75), this);
    btnManage->setGeometry(Twips(480), Twips(3360), Twips(2460), Twips(420));
    btnSetup = MakeButton(QStringLiteral("btnSetup"), QStringLiteral("Check for updates"),
                          ArialFont(9.75), this);
    btnSetup->setGeometry(Twips(3060), Twips(3360), Twips(2460), Twips(420));

    lblVersionInfo = MakeLabel(QStringLiteral("lblVersionInfo"), QString(), ArialFont(8), this);
    lblVersionInfo->setStyleSheet(QStringLiteral("color: #808080;"));
    lblVersionInfo->setAlignment(Qt::AlignCenter);
    lblVersionInfo->setGeometry(Twips(120), Twips(4020), Twips(5760), Twips(255));
    QFont linkFont = ArialFont(8, true);
    linkFont.setUnderline(true);
    lblURLLink = MakeLabel(QStringLiteral("lblURLLink"), QString(), linkFont, this);
    lblURLLink->setStyleSheet(QStringLiteral("color: #000080;"));
    lblURLLink->setAlignment(Qt::AlignCenter);
    lblURLLink->setCursor(Qt::PointingHandCursor);
    lblURLLink->setGeometry(Twips(120), Twips(4320), Twips(5760), Twips(255));

    btnHelp = MakeButton(QStringLiteral("btnHelp"), QStringLiteral("Help"), ArialFont(9.75), this);
    btnHelp->setGeometry(Twips(480), Twips(4860), Twips(1200), Twips(420));
    btnCancel = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("Exit Ombrel"),
                           ArialFont(9.75), this);
    btnCancel->setGeometry(Twips(3720), Twips(4860), Twips(1800), Twips(420));

    for (QWidget *watched :
         {static_cast<QWidget *>(btnOpen), static_cast<QWidget *>(btnSetup),
          static_cast<QWidget *>(lblNoExisting), static_cast<QWidget *>(lblURLLink),
          static_cast<QWidget *>(lblVersionInfo)})
        watched->installEventFilter(this);
    connect(btnCreate, &QPushButton::clicked, this, &HomeWindow::CreateCalendar);
    connect(btnOpen, &QPushButton::clicked, this, &HomeWindow::OpenSelected);
    connect(btnManage, &QPushButton::clicked, this, [this] {
        if (selExCal->count() > 0)
            ManageCalendar(selExCal->currentText());
    });
    connect(btnSetup, &QPushButton::clicked, this, &HomeWindow::AskForUpdateCheck);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(HelpTopic::Activity); });
    connect(btnCancel, &QPushButton::clicked, this, &HomeWindow::ConfirmExit);
    // btnCancel is the window's cancel button.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, btnCancel, &QPushButton::click);
    CentreOnScreen(this);
}

void HomeWindow::PrepareAndShow()
{
    Prepare();
    show();
}

void HomeWindow::Prepare()
{
    lblVersionInfo->setText(QStringLiteral("This is %1 v%2.%3 (%4)")
                                .arg(AppInfo::Title)
                                .arg(AppInfo::VersionMajor)
                                .arg(AppInfo::VersionMinor, 2, 10, QLatin1Char('0'))
                                .arg(AppInfo::VersionDate));
    lblURLLink->setText(AppInfo::WebAddress);
    btnCancel->setText(QStringLiteral("Exit ") + AppInfo::Title);
    btnOpen->setText(OpenCaption);
    if (btnOpen->fontMetrics().horizontalAdvance(OpenCaption) > btnOpen->width())
        btnOpen->setText(QStringLiteral("Open existing calendar"));

    ScanCatalogue();
    QStringList names;
    for (const CatalogueEntry &entry : Catalogue())
        names.append(entry.DisplayName);
    names.sort(Qt::CaseInsensitive);
    selExCal->clear();
    selExCal->addItems(names);
    const bool any = !names.isEmpty();
    if (any)
        selExCal->setCurrentIndex(0);
    lblNoExisting->setVisible(!any);
    lblActivity2->setVisible(any);
    btnOpen->setVisible(any);
    selExCal->setVisible(any);

    ResetCurrentCalendar();
    ClosePreview();
}

void HomeWindow::ResetCurrentCalendar()
{
    CalendarDefinition &calendar = CurrentCalendar();
    calendar.Grid.Left = -1;
    calendar.Picture.Left = -1;
    CalendarHeader &header = calendar.Header;
    header.PaperSizeCode = 9;
    header.Orientation = 1;
    header.Created = 0;
    header.LastSaved = 0;
    header.CreatorId = UserIdentity().left(4);
    header.DisplayName.clear();
    header.FolderName.clear();
    header.StageReached = 0;
    // The messages and also the password: a calendar opened before must not lend its password
    // to the next new calendar, nor to an older file that has no texts of its own.
    calendar.Texts = CalendarTexts{};
    CurrentPage() = PageSetup{};
}

void HomeWindow::CreateCalendar()
{
    CurrentCalendar().Header.DisplayName.clear();
    CurrentCalendar().Header.FolderName.clear();
    if (OpenWindow(WindowRole::Naming))
        close();
}

void HomeWindow::OpenSelected()
{
    const int pressed = shift;
    shift = 0;
    const QString name = selExCal->currentText();
    if (pressed & 4) {
        ShowLocation(name);
        return;
    }
    bool opened = false;
    {
        BusyProgress progress;
        opened = OpenCatalogued(name, false, &progress);
    }
    if (!opened) {
        // A failed load may have read part of a file: start afresh, as if just prepared.
        ResetCurrentCalendar();
        return;
    }
    // This window stays visible while the next one is chosen, so that a question asked on the
    // way (the year at stage 4) never finds the program without a window.
    if (ResumeAtStage())
        close();
    else
        Prepare(); // no window for that stage: stay home, with the catalogue as it now is
}

void HomeWindow::ManageCalendar(const QString &name)
{
    ChosenCalendarName = name;
    OpenWindow(WindowRole::Management);
    // The management window holds ManagingCalendar while it is open; when it could not open
    // its calendar this window stays as it is.
    if (ManagingCalendar == True)
        close();
}

void HomeWindow::AskForUpdateCheck()
{
    if (!AskYesNo(QStringLiteral("You have requested to connect to the Internet to check for "
                                 "updates to Ombrel, continue?")))
        return;
    CheckForUpdates(0, 0);
}

void HomeWindow::CheckForUpdates(int button, int shift)
{
    // No other task may start while the check runs; it returns when it is over.
    hide();
    StartUpdateCheck(button, shift);
    if (Initialise::Exiting != -1)
        show();
}

void HomeWindow::ConfirmExit()
{
    if (AskYesNo(QStringLiteral("Exit Ombrel, sure?")))
        ExitProgram();
}

QString HomeWindow::DebugInformation()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const qint64 thread = qint64(::syscall(SYS_gettid));
    const QStringList lines
        = {QStringLiteral("Application .EXE is \t") + program.fileName(),
           QStringLiteral("Application path is \t") + program.absolutePath() + QDir::separator(),
           QStringLiteral("User calendars at \t") + ResourceFolder() + QDir::separator(),
           QStringLiteral("Process ID \t") + Hex(QCoreApplication::applicationPid())
               + QStringLiteral(" (") + Hex(::getppid()) + QStringLiteral(")"),
           QStringLiteral("Thread ID \t") + Hex(thread) + QStringLiteral(" (") + Hex(65535 - thread)
               + QStringLiteral(")"),
           QStringLiteral("Command line \t\"") + arguments.join(QLatin1Char(' '))
               + QStringLiteral("\""),
           QString()};
    return lines.join(CRLF);
}

bool HomeWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == btnOpen && event->type() == QEvent::MouseButtonPress) {
        shift = ShiftState(mouse->modifiers());
    } else if (watched == btnSetup && event->type() == QEvent::MouseButtonRelease
               && mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::AltModifier)) {
        // Alt + right button starts the update check at once, asking the test host.
        CheckForUpdates(2, 4);
    } else if (watched == lblNoExisting && event->type() == QEvent::MouseButtonRelease
               && (mouse->modifiers() & Qt::ControlModifier)) {
        ManageCalendar(QString());
    } else if (watched == lblURLLink && event->type() == QEvent::MouseButtonDblClick) {
        OpenWithShell(lblURLLink->text());
    } else if (watched == lblVersionInfo && event->type() == QEvent::MouseButtonDblClick) {
        ShowInformation(DebugInformation(),
                        QStringLiteral("Additional (debug) information for Ombrel..."));
    }
    return QWidget::eventFilter(watched, event);
}

void HomeWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the program (another window takes over, or the exit is under way): nothing.
    if (!event->spontaneous() || Initialise::Exiting == -1) {
        event->accept();
        return;
    }
    // Closed by the system (the session ends): the program ends without asking.
    if (qGuiApp->isSavingSession()) {
        event->accept();
        ExitProgram();
        return;
    }
    if (!AskYesNo(QStringLiteral("Exit Ombrel, sure?"))) {
        event->ignore();
        return;
    }
    event->accept();
    ExitProgram();
}
