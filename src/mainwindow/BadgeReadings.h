#pragma once

#include <QByteArray>

class IdentificationHost;
struct Program;

// The test point's badge decoders: each takes the reading gathered in ProxBuffer,
// shows it in the entry box, ends a test under way, identifies the employee and
// starts the test, and empties ProxBuffer once the reading is used. A reading that
// is not complete stays in ProxBuffer.

// The general RS232 reader (BarCodeFlag 4).
void HandleGeneralRS232Reading(Program& program, IdentificationHost& host, QByteArray& proxBuffer);

// The HID 5352, Casi-Rusco and HID rw400 readers (BarCodeFlag 2, 3 and 5).
void HandleProxReading(Program& program, IdentificationHost& host, QByteArray& proxBuffer);

// A full Casi-Rusco frame of 40 bytes or more.
void HandleCasiReading(Program& program, IdentificationHost& host, QByteArray& proxBuffer);
