#pragma once

struct Program;

// The default printer is usable when it names a device and a font of a size
// and can end a document; otherwise the person is told to set one up.
void ProbeDefaultPrinter(Program& program);
