/*
 * Leaves the process unmarked where no installer looks for it.
 */
#include "app/running_mark.h"

void MarkThisCopyRunning()
{
}
