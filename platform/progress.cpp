/*
 * Turns a step count into a bar percentage.
 */
#include "platform/progress.h"

#include <algorithm>

int progressPercent(int divisor, int total)
{
    if (total <= 0)
        return 0;
    // Widened to 64 bits so that divisor * 100 cannot overflow; 3 of 8 gives 37.
    return std::clamp(int(qint64(divisor) * 100 / total), 0, 100);
}
