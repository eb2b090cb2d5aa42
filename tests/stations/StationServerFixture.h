#pragma once

#include "mainwindow/IdentificationFixture.h"
#include "mainwindow/MainWindowState.h"
#include "stations/StationServer.h"

#include <QStringList>

// The main window as the station server sees it: what it was told, and a log
// grid with room for a chosen number of rows; and the closings of the local ports
// that the server asks of their owner.
class RecordingStationScreen final : public StationScreen {
public:
    void showStationGrids() override { ++gridsShown; }
    void stationRowChanged(int) override {}
    void logGridChanged() override { ++logChanges; }
    double logGridHeightInHeaderRows() const override { return heightInHeaderRows; }

    int gridsShown = 0;
    int localPortsClosed = 0;
    int logChanges = 0;
    double heightInHeaderRows = 20;
};

// The tester's reply in the 100 megohm range with the tester's usual limits: 71 characters.
inline QByteArray StationReply(const char* wrist, const char* left, const char* right, const char* wristStatus = "OK",
                               const char* footStatus = "OK")
{
    return QStringLiteral("W=%1M=%2, L=%3M=%4, R=%5M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M")
        .arg(QLatin1String(wrist), QLatin1String(wristStatus), QLatin1String(left), QLatin1String(footStatus),
             QLatin1String(right))
        .toLatin1();
}

inline const QByteArray PassingReply = StationReply("05.67", "30.12", "20.45");

// A station server of stations on fakes: station s's reader on port 10 + 2s and its
// tester on 11 + 2s, general RS232 badge readers, two employees with badges 1234 and 5678.
class StationServerFixture : public IdentificationFixture {
protected:
    explicit StationServerFixture(int stations = 2)
    {
        s.LogFilePath = t.path(QStringLiteral("LOG.TXT"));
        s.BarCodeFlag = 4;
        s.SecondsToRetest = 5;
        s.PortCheckSeconds = 60;
        server.attachScreen(&screen);
        s.DefaultFootMax = 99.98f;
        addEmployee("Berg", "Anna", "7-1001", "1234");
        addEmployee("Lind", "Oskar", "7-1002", "5678");
        saveAndLoad();
        configureStations(stations);
    }

    void configureStations(int stations)
    {
        s.RemoteMeterCount = stations;
        for (int station = 0; station < stations; ++station) {
            const size_t n = size_t(station) + 1;
            s.StationName[n] = QStringLiteral("Line%1").arg(n);
            s.StationReaderPort[n] = QString::number(readerPortNumber(station));
            s.StationMeterPort[n] = QString::number(testerPortNumber(station));
            s.StationStatus[n] = QStringLiteral("Active");
        }
    }

    static int readerPortNumber(int station) { return 10 + 2 * station; }
    static int testerPortNumber(int station) { return 11 + 2 * station; }
    static int testerIndex(int station) { return 2 * station + 1; }

    FakeSerialPort& reader(int station) { return portNumbered(readerPortNumber(station)); }
    FakeSerialPort& tester(int station) { return portNumbered(testerPortNumber(station)); }
    // The server's port of that number (the factory's openedPort forgets a port whose timeline the test cleared).
    FakeSerialPort& portNumbered(int number)
    {
        for (int index = 0; index < StationServer::PortCount; ++index)
            if (SerialPort* port = server.stationComPort(index); port && port->portNumber() == number)
                return static_cast<FakeSerialPort&>(*port);
        ADD_FAILURE() << "no port " << number;
        return *t.serialPorts.openedPort(number);
    }

    void open()
    {
        server.OpenRemoteStations();
        ASSERT_TRUE(t.ui.nothingShown()) << t.ui.takeShownTexts().join(u'|').toStdString();
    }
    // A badge at the station's reader.
    void badge(int station, const char* number) { reader(station).receive(QByteArray(number) + "\r\n"); }

    StationPortState state(int station) const { return server.portState(testerIndex(station)); }
    const QString& cell(int station, int column) const
    {
        return program.stations.StationStatusGrid[size_t(station) + 1][size_t(column)];
    }
    const QString& action(int station) const { return cell(station, StationTable::ActionColumn); }
    QByteArray log() const { return t.readFile(QStringLiteral("LOG.TXT")); }
    QList<QByteArray> logLines() const
    {
        QList<QByteArray> lines = log().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    MainWindowState state_;
    RecordingStationScreen screen;
    StationServer server{program, state_, [this] { ++screen.localPortsClosed; }};
};
