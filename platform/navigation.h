#pragma once

#include <functional>

// The windows that tasks hand over to. The logic layers (opening a calendar at its stage, the
// update flow, every way home) ask for a window by its role; the program wires each role to
// its window at start-up, so logic never depends on window code.
enum class WindowRole {
    Activity,    // home: load, Prepare, show
    Naming,      // step one
    PaperSize,   // step two
    Designer,    // step three
    Association, // step four
    PrintStep,   // step five
    Management,
};

void installWindowOpener(WindowRole role, std::function<void()> opener);
// Opens the window of the role; false when no window is wired to it.
bool openWindow(WindowRole role);

// The full-size preview window belongs to the wizard, which the home window does not link. The
// preview installs how to clear its pictures and close it when it loads, and every fresh start
// at home asks for that through ClosePreview.
void installPreviewCloser(std::function<void()> closer);
// Clears the preview's pictures and closes it; nothing when it was never loaded.
void closePreview();

// The update check that the home window starts: button and shift of the request (0 and 0 for a
// plain click; 2 and 4 for the right button with Alt). It runs to its end before returning.
// The program wires it at start-up; false when none is wired.
void installUpdateCheck(std::function<void(int button, int shift)> check);
bool startUpdateCheck(int button, int shift);
