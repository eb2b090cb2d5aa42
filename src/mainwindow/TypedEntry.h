#pragma once

class IdentificationHost;
struct Program;

// Enter in the entry box NameOrIDTextN: the typed name, ID number or badge number
// (or the code a keyboard-wedge reader typed) identifies the employee, who is then
// admitted to the test; the box is emptied. A badge-like entry that matches nobody
// may be enrolled; a name-like one never is. An entry of blanks only identifies nobody.
void NameOrIDTextN_Enter(Program& program, IdentificationHost& host);
