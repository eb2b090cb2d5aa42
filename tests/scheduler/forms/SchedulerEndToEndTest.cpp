#include "mainwindow/forms/NameForm.h"
#include "platform/qt/SendmailMailer.h"
#include "scheduler/forms/AutoFrm.h"
#include "support/MimeReader.h"
#include "support/SmtpSink.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

// The started program with the scheduler left running: a daily report due a
// second ago is written and mailed, through the real sendmail client, to a mail
// server that keeps what it receives.
TEST(SchedulerEndToEnd, ADueDailyReportIsWrittenAndDeliveredWithItsFiles)
{
    SmtpSink sink;
    ASSERT_TRUE(sink.isRunning()) << sink.error().toStdString();
    TestProgram t;
    SendmailMailer mailer(t.clock, sink.sendmailProgram());
    Program program(PlatformServices{t.clock, t.ui, t.serialPorts, t.system, t.database, t.printer, t.instances,
                                     t.processes, mailer},
                    t.directoryPath());

    t.writeSettings([](Settings& s) {
        s.ComboComport = 0;
        s.AutoStartEmailServer = -1;
        s.EmailAttachments = 6;
    });
    t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
    t.writeFile(QStringLiteral("LOG.TXT"), ReadTestData(QStringLiteral("reports/LOG.TXT")));
    t.writeFile(QStringLiteral("GENREPORTS.TXT"), "; daily mail\r\nmotuwethfr 7:59 daily all esd@plant.example\r\n");
    t.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(7, 59, 1)));

    NameForm window(program);
    // The title screen closes itself on the test's clock.
    QTimer::singleShot(0, [&t] { t.clock.advance(5000); });
    ASSERT_EQ(window.Form_Load(), StartUpOutcome::Running);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"The meter meter serial port is set to 0 so this station can only be used as a server."});
    ASSERT_NE(window.autoFrm(), nullptr);
    EXPECT_TRUE(window.autoFrm()->isVisible());
    t.clock.advance(1000);

    const QByteArray txt = t.readFile(QStringLiteral("DAILY.TXT"));
    const QByteArray csv = t.readFile(QStringLiteral("DAILY.CSV"));
    EXPECT_TRUE(txt.contains("Brandt, Odile")) << txt.constData();
    const auto deliveries = sink.deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].recipients, QStringList{"esd@plant.example"});
    const ReadMimeMessage mail = ReadMime(deliveries[0].message);
    EXPECT_EQ(mail.headers.value("subject"), program.settings.DailyTxtPath + QStringLiteral(" for 12/14/26"));
    ASSERT_EQ(mail.parts.size(), 3);
    EXPECT_EQ(mail.parts[0].content, QByteArray("See attached files"));
    EXPECT_EQ(mail.parts[1].content, csv);
    EXPECT_EQ(mail.parts[2].content, txt);
    EXPECT_TRUE(t.readFile(QStringLiteral("GENREPORTS.TXT")).contains("12/14/26 07:59"));
    EXPECT_TRUE(t.ui.nothingShown());
}
