#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The badge readers' frames read as pure functions of the bytes received so far,
// the same for the test point's reader and a remote station's. Bytes stand for the
// characters of the same code.

// A general RS232 reading at the test point: complete at 4 characters or more that
// end with a carriage return or line feed. Characters outside "0" to "z" are cut off
// both ends; inside, a line end starts the collection again and anything but a
// digit or an ASCII letter makes the reading illegal.
struct GeneralRS232Reading {
    enum class State { Waiting, Incomplete, Illegal, Complete };
    State state = State::Waiting;
    // What the entry box shows: the reading so far, the trimmed reading when
    // illegal, the collected text when complete.
    QString shown;
    QChar illegal;
    // The collected text; empty when the trimmed reading was shorter than 2 characters.
    QString text;
};
GeneralRS232Reading ReadGeneralRS232(const QByteArray& reading);

// The 2-second notice of an illegal character.
QString IllegalCharacterNotice(QChar character);

// A general RS232 reading at a remote station: complete as above; up to two
// characters of code 33 or below go at each end, and one more leading control
// character after that.
struct StationGeneralRS232Reading {
    enum class State { Waiting, Incomplete, Complete };
    State state = State::Waiting;
    // The grid's "Employee ID": the reading so far, or the text when complete.
    QString shown;
    QString text;
};
StationGeneralRS232Reading ReadStationGeneralRS232(const QByteArray& reading);

// The hex text of an HID 5352 reading: without the line ends left of the reading
// before, trimmed, with up to two trailing characters below code 34 removed;
// nullopt while the reading does not end with a line end.
std::optional<QString> Hid5352HexText(const QByteArray& reading);

// The hex text of a Casi-Rusco reading, one digit per 4 bit bytes (a byte of 248 or
// more is a 1); a last group of fewer than 4 bytes gives the high bits of its digit.
QString CasiHexText(const QByteArray& reading);
// The badge number of a full Casi-Rusco frame: the 19 bits of bytes 2 to 20 times
// 1000000 plus the 19 bits of bytes 21 to 39 (bytes counted from 1; missing ones are 0).
qint64 CasiFrameNumber(const QByteArray& reading);

// The hex text of an HID rw400 reading; nullopt for "????", the reader's "no card".
std::optional<QString> Rw400HexText(const QByteArray& reading);

// A proximity reading (BarCodeFlag 2 HID 5352, 3 Casi-Rusco, 5 HID rw400) as far as
// it has come. With UseProxMiddleBits above 30 the Casi-Rusco reader sends full
// frames, read by their two halves (CasiFrameNumber) and not by the bit field.
struct ProxReading {
    enum class State {
        Waiting,        // too short to start
        Incomplete,     // an HID 5352 text without its line end
        NoCard,         // the rw400's "????"
        ShortCasiFrame, // fewer than 40 bytes of a full frame
        FullCasiFrame,
        HexText,
    };
    State state = State::Waiting;
    QString hexText; // HexText
};
ProxReading ReadProxReading(qint16 barCodeFlag, qint16 useProxMiddleBits, const QByteArray& reading);

// The badge number cut out of a hex text by SkipProxBits and UseProxMiddleBits, or
// the 1-based position of the first character that is no hex digit ("0" to "9" and
// ":" to "?" and "A" to "F", as the readers send them). A number too large to keep
// exactly counts as unreadable at the digit that makes it so.
struct BitFieldReading {
    qint64 number = 0;
    qsizetype badPosition = 0; // 0: read
    bool read() const { return badPosition == 0; }
};
BitFieldReading ReadBitField(QStringView hexText, qint16 skipBits, qint16 useBits);

// The "Communications error" window's text for an unreadable hex text.
QString CommunicationsErrorText(const QString& hexText, qsizetype badPosition, bool hideCardNumbers);
