#pragma once

#include <QString>

#include <functional>

// Small platform helpers that every window uses. Paths carry no trailing separator.

// The user's documents folder; empty when the system cannot tell.
QString documentsFolder();
// The system's temporary folder; empty on failure.
QString tempFolder();
// Creates the folder (and missing parents); every error is ignored.
void makeFolder(const QString &path);

// The folder that holds every calendar folder: documents folder + "/Calendars".
QString resourceFolder();
// Fixes the resource folder (start-up) and creates it when missing.
void initialiseResourceFolder();
// The program's own folder (where the print log goes when it can be written).
QString programFolder();

// Shows the help window at a topic number (see helptopics.h); a negative topic shows the
// contents. The window layer installs the viewer; without one nothing is shown.
void showHelp(int topic);
void installHelpViewer(std::function<void(int topic)> viewer);

// Something that tells the user the program is busy (the hourglass, the busy window). Each one
// is known while it lives, so that a message box can put every one away while it shows: a box
// under a busy window, with the hourglass over it, looks like a hung program.
class BusyIndicator
{
public:
    BusyIndicator();
    virtual ~BusyIndicator();
    BusyIndicator(const BusyIndicator &) = delete;
    BusyIndicator &operator=(const BusyIndicator &) = delete;

protected:
    friend class BusySetAside;
    virtual void setAside() = 0;
    virtual void bringBack() = 0;
};

// While it lives, every busy indicator is put away; they come back when it goes. Nested ones
// act only at the outermost level. showMessage holds one around every box.
class BusySetAside
{
public:
    BusySetAside();
    ~BusySetAside();
    BusySetAside(const BusySetAside &) = delete;
    BusySetAside &operator=(const BusySetAside &) = delete;
};

// Shows the busy (hourglass) pointer for the lifetime of the guard.
class BusyCursor : public BusyIndicator
{
public:
    BusyCursor();
    ~BusyCursor() override;

protected:
    void setAside() override;
    void bringBack() override;

private:
    bool m_shown = false;
};
