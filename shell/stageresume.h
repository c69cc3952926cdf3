#pragma once

#include "store/calendar.h"
#include "widgets/windowrole.h"

#include <optional>

// The window an opened calendar continues in: the step after the stage it reached, asking at
// stage 4 whether to move it to the current year. A calendar that may be neither modified nor
// printed gets a warning and goes home. None for a calendar that reached no stage.
std::optional<WindowRole> resumeAtStage(Calendar &calendar);
