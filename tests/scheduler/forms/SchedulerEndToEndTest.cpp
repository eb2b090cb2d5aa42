#include "app/RunningProgram.h"
#include "platform/qt/SendmailMailer.h"
#include "scheduler/forms/AutoFrm.h"
#include "support/MimeReader.h"
#include "support/SmtpSink.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The program of a test point without a tester, its mail going through the real
// sendmail client, with the scheduler left running on a schedule; the clock stands
// at 07:59:01 on a Monday.
class StartedProgram {
public:
    StartedProgram(const QString& sendmailProgram, const QByteArray& schedule)
        : mailer(t.clock, sendmailProgram),
          program(PlatformServices{t.clock, t.ui, t.serialPorts, t.system, t.database, t.printer, t.instances,
                                   t.processes, mailer},
                  t.directoryPath())
    {
        t.writeSettings([](Settings& s) {
            s.ComboComport = 0;
            s.AutoStartEmailServer = -1;
            s.EmailAttachments = 6;
        });
        t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
        t.writeFile(QStringLiteral("LOG.TXT"), ReadTestData(QStringLiteral("reports/LOG.TXT")));
        t.writeFile(QStringLiteral("M1Task.BAT"), "true\n");
        t.writeFile(QStringLiteral("GENREPORTS.TXT"), schedule);
        t.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(7, 59, 1)));
    }

    // Starts the program; the title screen closes itself on the test's clock.
    void start()
    {
        running.emplace(program);
        QTimer::singleShot(0, [this] { t.clock.advance(5000); });
        ASSERT_EQ(running->startUp(), StartUpOutcome::Running);
        ASSERT_NE(running->window.autoFrm(), nullptr);
        EXPECT_TRUE(running->window.autoFrm()->isVisible());
    }

    TestProgram t;
    SendmailMailer mailer;
    Program program;
    std::optional<RunningProgram> running;
};

} // namespace

// The started program with the scheduler left running: a daily report due a
// second ago is written and mailed, through the real sendmail client, to a mail
// server that keeps what it receives.
TEST(SchedulerEndToEnd, ADueDailyReportIsWrittenAndDeliveredWithItsFiles)
{
    SmtpSink sink;
    ASSERT_TRUE(sink.isRunning()) << sink.error().toStdString();
    StartedProgram started(sink.sendmailProgram(), "; daily mail\r\nmotuwethfr 7:59 daily all esd@plant.example\r\n");
    TestProgram& t = started.t;
    started.start();
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"The meter meter serial port is set to 0 so this station can only be used as a server."});
    t.clock.advance(1000);

    const QByteArray txt = t.readFile(QStringLiteral("DAILY.TXT"));
    const QByteArray csv = t.readFile(QStringLiteral("DAILY.CSV"));
    EXPECT_TRUE(txt.contains("Brandt, Odile")) << txt.constData();
    const auto deliveries = sink.deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].recipients, QStringList{"esd@plant.example"});
    const ReadMimeMessage mail = ReadMime(deliveries[0].message);
    EXPECT_EQ(mail.headers.value("subject"), started.program.settings.DailyTxtPath + QStringLiteral(" for 12/14/26"));
    ASSERT_EQ(mail.parts.size(), 3);
    EXPECT_EQ(mail.parts[0].content, QByteArray("See attached files"));
    EXPECT_EQ(mail.parts[1].content, csv);
    EXPECT_EQ(mail.parts[2].content, txt);
    EXPECT_TRUE(t.readFile(QStringLiteral("GENREPORTS.TXT")).contains("12/14/26 07:59"));
    EXPECT_TRUE(t.ui.nothingShown());
}

// The started program with the scheduler left running while the mail server is
// down: the first refused mail, of a report or of a notice, is reported once and
// stops the scheduler before the next task, with Start and Clear times offered again.
TEST(SchedulerEndToEnd, WhileTheMailServerIsDownTheFirstRefusedMailStopsTheScheduler)
{
    struct Case {
        const char* mail;
        QByteArray schedule;
        QString refusal;
        // Whether the daily report and the task batch ran.
        bool dailyWritten;
        int batchStarts;
    };
    const Case cases[] = {
        {"report", "motuwethfr 7:59 daily all esd@plant.example\r\nmotuwethfr 7:59 m1 all esd@plant.example\r\n",
         QStringLiteral(" Error1 sending email to esd@plant.example  "), true, 0},
        {"notice", "motuwethfr 7:59 m1 all esd@plant.example\r\nmotuwethfr 7:59 daily all esd@plant.example\r\n",
         QStringLiteral(" Error2 sending message to email address esd@plant.example  "), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mail);
        SmtpSink sink;
        ASSERT_TRUE(sink.isRunning()) << sink.error().toStdString();
        StartedProgram started(sink.unreachableSendmailProgram(), c.schedule);
        TestProgram& t = started.t;
        started.start();
        t.ui.takeShownTexts();
        t.clock.advance(1000);

        const QStringList shown = t.ui.takeShownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(c.refusal)) << shown[0].toStdString();
        EXPECT_GT(shown[0].size(), c.refusal.size()) << "the mail system's reason follows";
        EXPECT_EQ(t.fileExists(QStringLiteral("DAILY.TXT")), c.dailyWritten);
        EXPECT_EQ(int(t.processes.launches().size()), c.batchStarts);
        AutoFrm& scheduler = *started.running->window.autoFrm();
        EXPECT_EQ(scheduler.scheduler().SchedulerStopped, -1);
        EXPECT_FALSE(scheduler.scheduler().Timer1().isEnabled());
        EXPECT_TRUE(scheduler.StartBut->isEnabled());
        EXPECT_TRUE(scheduler.ClearBut->isEnabled());
        // The run of the task whose mail was refused is recorded; the next task's is not.
        const QByteArray file = t.readFile(QStringLiteral("GENREPORTS.TXT"));
        EXPECT_EQ(file.count("12/14/26 07:59"), 1) << file.constData();
        EXPECT_TRUE(sink.deliveries().empty());

        // No further pass, so no further box.
        t.clock.advance(10000);
        EXPECT_TRUE(t.ui.nothingShown());
        EXPECT_EQ(int(t.processes.launches().size()), c.batchStarts);
    }
}
