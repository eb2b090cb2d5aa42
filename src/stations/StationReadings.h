#pragma once

struct Program;

// The station forms of the badge decoders, for the reader of remote station s (0 to
// 16): they read StationReaderBuffer(s), identify the employee, write the station's
// grid row ("Action", "Employee ID", "Employee Name", "Readings") and
// StationEmployee(s), and start the wait for the station's tester when the employee
// may test. Questions of enrolment are asked on this computer's screen.

// The general RS232 reader (BarCodeFlag 4).
void HandleGeneralRS232ReadingMultiple(Program& program, int station);

// The HID 5352, Casi-Rusco and HID rw400 readers (BarCodeFlag 2, 3 and 5).
void HandleProxReadingMultiple(Program& program, int station);

// A full Casi-Rusco frame of 40 bytes or more.
void HandleCasiReadingMultiple(Program& program, int station);
