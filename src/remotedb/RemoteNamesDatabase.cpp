#include "remotedb/RemoteNamesDatabase.h"

// The connection to a remote names database arrives with the remote database
// subsystem. Until then there is nothing to import from, and start-up goes on
// with the local NAMES.TXT, as it does after any failed import.
qint16 ImportNamesFromRemoteDatabase(Program&)
{
    return 0;
}
