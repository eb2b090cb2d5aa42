#pragma once

class ReportWindows;
struct Program;

// The scheduler window's Help: HelpAutoGen.TXT in the viewer, captioned "Help",
// with "Help.bat" as its print macro; a warning when the file cannot be read.
void ShowSchedulerHelp(Program& program, ReportWindows& windows);
