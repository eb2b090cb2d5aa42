#pragma once

class SerialPort;
struct Settings;

// (Re)opens the badge reader port ProxComm with the line settings of the
// configured serial reader (BarCodeFlag 2 to 5) and drops what it holds. Any
// failure ends it silently: the reader then delivers nothing.
void OpenProxComPort(const Settings& settings, SerialPort& proxComm);
