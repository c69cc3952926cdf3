#pragma once

// The question the wizard's steps ask before the user leaves a calendar half made (its close
// box, and Cancel once the calendar exists). True for Yes; the calendar stays on disk either way.
bool AskAbandonCalendar();
