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

void InstallWindowOpener(WindowRole role, std::function<void()> opener);
// Opens the window of the role; false when no window is wired to it.
bool OpenWindow(WindowRole role);
