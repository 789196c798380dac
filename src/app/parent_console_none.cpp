/*
 * Gives UseParentConsole an empty body where no console needs borrowing.
 */
#include "app/parent_console.h"

void UseParentConsole()
{
}
