// LOG.TXT as the repair reads it, whatever merges and hand edits left in it.
#include "FuzzProgram.h"

#include "admin/LogRepair.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgram& fuzz = FuzzProgram::fresh();
    fuzz.writeFile(QStringLiteral("LOG.TXT"), QByteArrayView(data, qsizetype(size)));
    LogRepairView quiet;
    RepairLogFile(fuzz.program, quiet);
    return 0;
}
