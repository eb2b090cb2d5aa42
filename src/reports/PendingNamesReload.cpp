// TEMPORARY: stands in for the employee file reload until the names file
// maintenance lands; delete this file then.

#include "settings/NamesFileMaintenance.h"

void ReloadNamesIfChanged(Program&)
{
}
