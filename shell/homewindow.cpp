/*
 * Builds the program's home window from fixed, twip-placed controls and routes each choice out of
 * it: creating a calendar, opening a listed or composite calendar, managing one, the update check,
 * help, personal dates and exit. The calendar list is filled from a Catalogue scan, which
 * prepareAndShow runs on a worker thread and prepare runs inline. showCatalogue keeps m_catalogue,
 * m_lineEntries and the combo box in step. Every path that needs the list first passes through
 * finishScan, which waits for a running scan. The window leaves by emitting handOver with the next
 * window's role and then closing, or by emitting updateCheckRequested while it hides.
 */
#include "shell/homewindow.h"

#include "platform/appinfo.h"
#include "platform/helptopics.h"
#include "platform/messages.h"
#include "platform/openwithshell.h"
#include "platform/support.h"
#include "platform/useridentity.h"
#include "shell/stageresume.h"
#include "store/calendardocument.h"
#include "store/calendarfile.h"
#include "store/catalogue.h"
#include "store/compositejob.h"
#include "store/datesbook.h"
#include "store/ui/dateswindow.h"
#include "widgets/helpwindow.h"
#include "widgets/jobrunner.h"
#include "widgets/programexit.h"
#include "widgets/windowlayout.h"
#include "wizard/sharedwindows.h"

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
#include <QtConcurrent/QtConcurrentRun>

#include <numeric>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString OpenCaption = QStringLiteral("Open an existing calendar");

// Packs the modifiers into bits: 1 for Shift, 2 for Control and 4 for Alt. Ctrl+Alt gives 6, which
// openSelected tests with & 4.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

// For example, -1 gives FFFFFFFF and 255 gives FF.
QString hex(qint64 value)
{
    // Negative values as their 32-bit two's complement, as the system's own tools show them.
    return QString::number(value < 0 ? quint32(qint32(value)) : quint64(value), 16).toUpper();
}

QLabel *makeLabel(const QString &name, const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

QPushButton *makeButton(const QString &name, const QString &text, const QFont &font,
                        QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(font);
    return button;
}
} // namespace

HomeWindow::HomeWindow(CalendarDocument &document, SharedWindows &shared, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_document(document)
    , m_shared(shared)
    , m_scan(new QFutureWatcher<Catalogue>(this))
    , m_jobs(new JobRunner(this))
{
    setObjectName(QStringLiteral("HomeWindow"));
    setWindowTitle(QStringLiteral("Ombrel: Calendar Creator"));
    setFixedSize(twips(6000), twips(5520));

    QFont welcomeFont(QStringLiteral("Times New Roman"), 20, QFont::Bold);
    welcomeFont.setStyleHint(QFont::Serif);
    m_welcome = makeLabel(QStringLiteral("lblWelcome"), QStringLiteral("Welcome to Ombrel!"),
                          welcomeFont, this);
    m_welcome->setStyleSheet(QStringLiteral("color: #000080;"));
    m_welcome->setAlignment(Qt::AlignCenter);
    m_welcome->setGeometry(twips(120), twips(120), twips(5760), twips(600));

    m_createNote = makeLabel(QStringLiteral("lblActivity1"), QStringLiteral("Would you like to..."),
                             arialFont(9.75), this);
    m_createNote->setGeometry(twips(240), twips(840), twips(5520), twips(300));
    m_createButton = makeButton(QStringLiteral("btnCreate"),
                                QStringLiteral("Create a new calendar"), arialFont(12, true), this);
    m_createButton->setGeometry(twips(480), twips(1140), twips(5040), twips(600));

    m_openNote
        = makeLabel(QStringLiteral("lblActivity2"), QStringLiteral("or..."), arialFont(9.75), this);
    m_openNote->setGeometry(twips(240), twips(1860), twips(5520), twips(300));
    m_openButton = makeButton(QStringLiteral("btnOpen"), OpenCaption, arialFont(12, true), this);
    m_openButton->setGeometry(twips(480), twips(2160), twips(5040), twips(600));
    m_calendarList = new QComboBox(this);
    m_calendarList->setObjectName(QStringLiteral("selExCal"));
    m_calendarList->setEditable(false);
    m_calendarList->setGeometry(twips(480), twips(2820), twips(5040), twips(330));

    QFont noExistingFont = arialFont(9.75, true);
    noExistingFont.setItalic(true);
    m_noCalendars = makeLabel(QStringLiteral("lblNoExisting"),
                              QStringLiteral("The \"Open existing calendar\" option is not "
                                             "available until you have created at least one "
                                             "calendar."),
                              noExistingFont, this);
    m_noCalendars->setWordWrap(true);
    m_noCalendars->setAlignment(Qt::AlignCenter);
    // Covers the same area as the open button and the list: 2160 + 990 ends at 3150, as 2820 + 330
    // does for the list, so showCatalogue shows either this note or the list part, never both.
    m_noCalendars->setGeometry(twips(480), twips(2160), twips(5040), twips(990));

    m_manageButton = makeButton(QStringLiteral("btnManage"), QStringLiteral("Manage calendar"),
                                arialFont(9.75), this);
    m_manageButton->setGeometry(twips(480), twips(3360), twips(2460), twips(420));
    m_setupButton = makeButton(QStringLiteral("btnSetup"), QStringLiteral("Check for updates"),
                               arialFont(9.75), this);
    m_setupButton->setGeometry(twips(3060), twips(3360), twips(2460), twips(420));

    m_versionInfo = makeLabel(QStringLiteral("lblVersionInfo"), QString(), arialFont(8), this);
    m_versionInfo->setStyleSheet(QStringLiteral("color: #808080;"));
    m_versionInfo->setAlignment(Qt::AlignCenter);
    m_versionInfo->setGeometry(twips(120), twips(4020), twips(5760), twips(255));
    QFont linkFont = arialFont(8, true);
    linkFont.setUnderline(true);
    m_webLink = makeLabel(QStringLiteral("lblURLLink"), QString(), linkFont, this);
    m_webLink->setStyleSheet(QStringLiteral("color: #000080;"));
    m_webLink->setAlignment(Qt::AlignCenter);
    m_webLink->setCursor(Qt::PointingHandCursor);
    m_webLink->setGeometry(twips(120), twips(4320), twips(5760), twips(255));

    m_helpButton
        = makeButton(QStringLiteral("btnHelp"), QStringLiteral("Help"), arialFont(9.75), this);
    m_helpButton->setGeometry(twips(480), twips(4860), twips(1200), twips(420));
    auto *datesButton = makeButton(QStringLiteral("btnDates"), QStringLiteral("Your dates..."),
                                   arialFont(9.75), this);
    datesButton->setGeometry(twips(1800), twips(4860), twips(1800), twips(420));
    datesButton->setToolTip(QStringLiteral("Birthdays, anniversaries and other dates of your own, "
                                           "kept for every calendar"));
    // A modal dialog on the stack: exec returns when it is closed, and the dialog is destroyed at
    // the end of the lambda.
    connect(datesButton, &QPushButton::clicked, this, [this] {
        DatesWindow dates(DatesBook::standardPath(), this);
        dates.exec();
    });
    m_exitButton = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Exit Ombrel"),
                              arialFont(9.75), this);
    m_exitButton->setGeometry(twips(3720), twips(4860), twips(1800), twips(420));

    // The filter reads the modifiers of presses on the open button and catches the special clicks
    // on the other four widgets.
    for (QWidget *watched :
         {static_cast<QWidget *>(m_openButton), static_cast<QWidget *>(m_setupButton),
          static_cast<QWidget *>(m_noCalendars), static_cast<QWidget *>(m_webLink),
          static_cast<QWidget *>(m_versionInfo)})
        watched->installEventFilter(this);
    connect(m_createButton, &QPushButton::clicked, this, &HomeWindow::createCalendar);
    connect(m_openButton, &QPushButton::clicked, this, &HomeWindow::openSelected);
    connect(m_manageButton, &QPushButton::clicked, this, [this] {
        // Nothing happens while the list is empty, since selectedEntry then gives nullptr.
        if (const CatalogueEntry *entry = selectedEntry())
            manageCalendar(entry);
    });
    connect(m_setupButton, &QPushButton::clicked, this, &HomeWindow::askForUpdateCheck);
    connectHelp(m_helpButton, HelpTopic::Activity);
    connect(m_exitButton, &QPushButton::clicked, this, &HomeWindow::confirmExit);
    // The exit button is the window's cancel button: Escape presses it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_exitButton, &QPushButton::click);
    connect(m_scan, &QFutureWatcher<Catalogue>::finished, this, &HomeWindow::finishScan);
    fitTexts(this);
    centreOnScreen(this);
}

HomeWindow::~HomeWindow()
{
    // The scan reads the folders that whoever made this window may take away after it.
    m_scan->waitForFinished();
}

void HomeWindow::prepareAndShow()
{
    prepareWindow();
    // The list's part waits, greyed, for the scan.
    m_noCalendars->hide();
    for (QWidget *part : listPart()) {
        part->show();
        part->setEnabled(false);
    }
    // Clearing the list, its line map and the catalogue together keeps m_lineEntries from indexing
    // a catalogue it was not built for, until showCatalogue fills all three.
    m_calendarList->clear();
    m_lineEntries.clear();
    m_catalogue = Catalogue();
    // The scan runs on Qt's global thread pool; the watcher's finished signal reaches finishScan
    // on this thread.
    m_scan->setFuture(QtConcurrent::run(&Catalogue::scan));
    show();
}

void HomeWindow::prepare()
{
    prepareWindow();
    // A scan still under way is dropped: this one is newer.
    m_scan->waitForFinished();
    // An empty future makes finishScan return at once, so a later finished signal from the watcher
    // cannot show the old scan over this one.
    m_scan->setFuture(QFuture<Catalogue>());
    // Scanned here on the calling thread, so the list is complete when prepare returns.
    showCatalogue(Catalogue::scan());
}

void HomeWindow::prepareWindow()
{
    // The minor version is padded to two digits with zeros: major 1 and minor 3 give v1.03.
    m_versionInfo->setText(QStringLiteral("This is %1 v%2.%3 (%4)")
                               .arg(AppInfo::Title)
                               .arg(AppInfo::VersionMajor)
                               .arg(AppInfo::VersionMinor, 2, 10, QLatin1Char('0'))
                               .arg(AppInfo::VersionDate));
    m_webLink->setText(AppInfo::WebAddress);
    m_exitButton->setText(QStringLiteral("Exit ") + AppInfo::Title);
    m_openButton->setText(OpenCaption);
    // The long caption is set first on every prepare and is swapped for the shorter one only when
    // its text is wider than the button.
    if (m_openButton->fontMetrics().horizontalAdvance(OpenCaption) > m_openButton->width())
        m_openButton->setText(QStringLiteral("Open existing calendar"));
    // The document is reset on every way home, so nothing from a calendar opened earlier stays in
    // it.
    m_document.startNew();
    m_shared.unloadPreview();
}

void HomeWindow::finishScan()
{
    // With no scan under way, or one already shown, this returns at once, so repeated calls from
    // selectedEntry and from the signal do nothing after the first.
    if (!m_scan->future().isValid())
        return;
    const QFuture<Catalogue> scan = m_scan->future();
    m_scan->setFuture(QFuture<Catalogue>()); // no second showing from the watcher's signal
    // result blocks until the worker is done, so a caller such as selectedEntry waits for the scan
    // instead of using the empty list.
    showCatalogue(scan.result());
}

std::array<QWidget *, 3> HomeWindow::listPart() const
{
    return {m_openNote, m_openButton, m_calendarList};
}

void HomeWindow::showCatalogue(Catalogue catalogue)
{
    m_catalogue = std::move(catalogue);
    // Each line knows the catalogue index of its entry, so that entries of one name each open
    // their own calendar.
    const QStringList labels = m_catalogue.labels();
    m_lineEntries.resize(labels.size());
    std::iota(m_lineEntries.begin(), m_lineEntries.end(), 0);
    std::stable_sort(m_lineEntries.begin(), m_lineEntries.end(), [&labels](int a, int b) {
        return labels[a].compare(labels[b], Qt::CaseInsensitive) < 0;
    });
    QStringList lines;
    lines.reserve(labels.size());
    for (const int index : std::as_const(m_lineEntries))
        lines.append(labels[index]);
    // All lines at once: one by one, thousands of calendars made the list most of the start.
    m_calendarList->clear();
    m_calendarList->addItems(lines);
    const bool any = !labels.isEmpty();
    if (any)
        m_calendarList->setCurrentIndex(0);
    m_noCalendars->setVisible(!any);
    for (QWidget *part : listPart()) {
        part->setVisible(any);
        // Enabled again after prepareAndShow greyed them; they are hidden when there are no
        // calendars, and the note shows in their place.
        part->setEnabled(true);
    }
    emit catalogueShown();
}

void HomeWindow::createCalendar()
{
    // The naming window always receives a freshly started document.
    m_document.startNew();
    emit handOver(WindowRole::Naming);
    close();
}

void HomeWindow::openSelected()
{
    // The value is read and cleared at once, so a later keyboard activation of the button, which
    // sends no mouse press through the filter, is not taken as Alt.
    const int pressed = m_shift;
    m_shift = 0;
    const CatalogueEntry *selected = selectedEntry();
    if (!selected)
        return;
    // A copy, so entry stays valid even if a later prepare replaces m_catalogue, which selected
    // points into.
    const CatalogueEntry entry = *selected;
    // With Alt held at the press, only the entry's location is shown and nothing opens.
    if (pressed & 4) {
        showInformation(locationText(entry));
        return;
    }
    // A composite entry is first unpacked by a job; a plain one opens at once. In both cases a
    // failed open resets the document in continueOpened.
    if (entry.isComposite)
        unpackAndOpen(entry.definitionPath);
    else
        continueOpened(showOutcome(openCatalogued(m_document, entry, false)));
}

void HomeWindow::openFile(const QString &path)
{
    unpackAndOpen(path);
}

void HomeWindow::unpackAndOpen(const QString &path)
{
    // The job passes to m_jobs, and unpack keeps a plain pointer so the finishing callback can
    // read the calendar it made.
    auto job = std::make_unique<UnpackJob>(path, currentFolderCalendarNames);
    const UnpackJob *unpack = job.get();
    m_jobs->start(std::move(job), [this, unpack](const Outcome &outcome) {
        // Without an unpacked calendar the document is left alone, and the outcome decides what
        // continueOpened does.
        if (unpack->calendar())
            m_document.setCalendar(*unpack->calendar());
        continueOpened(showOutcome(outcome));
    });
}

void HomeWindow::continueOpened(bool opened)
{
    if (!opened) {
        // A failed load may have read part of a file: start afresh, as if just prepared.
        m_document.startNew();
        return;
    }
    // This window stays visible while the next one is chosen, so that a question asked on the
    // way (the year at stage 4) never finds the program without a window.
    if (const auto role = resumeAtStage(*m_document.edit())) {
        emit handOver(*role);
        close();
    } else {
        prepare(); // no window for that stage: stay home, with the catalogue as it now is
    }
}

const CatalogueEntry *HomeWindow::selectedEntry()
{
    // Waits for a running scan first, so the current line and m_lineEntries belong to the same
    // catalogue.
    finishScan();
    const int line = m_calendarList->currentIndex();
    // currentIndex is -1 on an empty list, which gives nullptr here.
    if (line < 0 || line >= m_lineEntries.size())
        return nullptr;
    return &m_catalogue.entries()[m_lineEntries[line]];
}

void HomeWindow::manageCalendar(const CatalogueEntry *entry)
{
    // When the management window could not open its calendar this window stays as it is.
    if (m_openManagement && m_openManagement(entry))
        close();
}

void HomeWindow::askForUpdateCheck()
{
    if (!askYesNo(QStringLiteral("You have requested to connect to the Internet to check for "
                                 "updates to Ombrel, continue?")))
        return;
    // A plain click sends 0 and 0; the Alt + right-button path in eventFilter skips this question
    // and sends 2 and 4.
    checkForUpdates(0, 0);
}

void HomeWindow::checkForUpdates(int button, int shift)
{
    // No other task may start while the check runs: the window comes back when it is over.
    hide();
    emit updateCheckRequested(button, shift);
}

void HomeWindow::updateCheckEnded()
{
    if (!isExiting())
        show();
}

void HomeWindow::confirmExit()
{
    if (askYesNo(QStringLiteral("Exit Ombrel, sure?")))
        exitProgram();
}

QString HomeWindow::debugInformation()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // The kernel's id of the calling thread, read with the Linux gettid system call.
    const qint64 thread = qint64(::syscall(SYS_gettid));
    // Each line is a label, a tab and a value. The empty last item makes the joined text end with
    // CRLF, and the Process ID line shows the parent's id in parentheses.
    const QStringList lines
        = {QStringLiteral("Application .EXE is \t") + program.fileName(),
           QStringLiteral("Application path is \t") + program.absolutePath() + QDir::separator(),
           QStringLiteral("User calendars at \t") + resourceFolder() + QDir::separator(),
           QStringLiteral("Process ID \t") + hex(QCoreApplication::applicationPid())
               + QStringLiteral(" (") + hex(::getppid()) + QStringLiteral(")"),
           QStringLiteral("Thread ID \t") + hex(thread) + QStringLiteral(" (") + hex(65535 - thread)
               + QStringLiteral(")"),
           QStringLiteral("Command line \t\"") + arguments.join(QLatin1Char(' '))
               + QStringLiteral("\""),
           QString()};
    return lines.join(CRLF);
}

bool HomeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the mouse events below are looked at; any other event is never cast.
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    if (watched == m_openButton && event->type() == QEvent::MouseButtonPress) {
        // Only the press is recorded: clicked follows on release, so openSelected reads the
        // modifiers of the same click.
        m_shift = shiftState(mouse->modifiers());
    } else if (watched == m_setupButton && event->type() == QEvent::MouseButtonRelease
               && mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::AltModifier)) {
        // Alt + right button starts the update check at once, asking the test host.
        checkForUpdates(2, 4);
    } else if (watched == m_noCalendars && event->type() == QEvent::MouseButtonRelease
               && (mouse->modifiers() & Qt::ControlModifier)) {
        // A Ctrl-click on the note shown when there are no calendars opens management with no
        // entry.
        manageCalendar(nullptr);
    } else if (watched == m_webLink && event->type() == QEvent::MouseButtonDblClick) {
        openWithShell(m_webLink->text());
    } else if (watched == m_versionInfo && event->type() == QEvent::MouseButtonDblClick) {
        showInformation(debugInformation(),
                        QStringLiteral("Additional (debug) information for Ombrel..."));
    }
    // Every event is passed on to the base filter, so the watched buttons and labels still react
    // to their clicks as usual.
    return QWidget::eventFilter(watched, event);
}

void HomeWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the program (another window takes over, or the exit is under way): nothing.
    if (!event->spontaneous() || isExiting()) {
        event->accept();
        return;
    }
    // Closed by the system (the session ends): the program ends without asking.
    if (qGuiApp->isSavingSession()) {
        event->accept();
        exitProgram();
        return;
    }
    // A close from the user asks the same question as the exit button; answering no keeps the
    // window open by ignoring the event.
    if (!askYesNo(QStringLiteral("Exit Ombrel, sure?"))) {
        event->ignore();
        return;
    }
    event->accept();
    exitProgram();
}
