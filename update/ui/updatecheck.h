#pragma once

// The update check started from the home window: fetches the notification file, offers a newer
// version, downloads and verifies its installer and, if the user agrees, starts it and ends the
// program. Button and shift are those of the request: 0 and 0 for a plain click, 2 (right
// button) and 4 (Alt) to ask the test host. Runs to its end before returning; the caller hides
// the home window meanwhile and shows it again afterwards (unless the program is ending).
void checkForUpdate(int button, int shift);
