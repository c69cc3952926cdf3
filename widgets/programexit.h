#pragma once

// Closes every window, the most recent first, and ends the process; runs once.
void exitProgram();

// True once the exit has started.
bool isExiting();
