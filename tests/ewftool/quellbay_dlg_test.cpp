// The dialog on the offscreen platform: its commands run in the background with their whole output,
// can be stopped and time out, and the restart asks first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "ewftool/restart_guard.h"
#include "ewftool/ui/quellbay_dlg.h"
#include "platform/local_link.h"
#include "platform/reboot.h"
#include "next_modal.h"
#include "screenshot.h"
#include "test_support.h"

using ewftool::CQuellbayDlg;
using testsupport::waitFor;

namespace {

constexpr int kShortTimeoutMs = 300;
// Long enough for any command of these tests on a loaded machine; also their time limit, but
// where the limit itself is tested.
constexpr int kWaitMs = 30000;

// The test process and every command it starts get settings, data and link folders of their own.
class QuellbayWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"SURVEY_CONFIG_DIR", "SURVEY_DATA_ROOT", "XDG_RUNTIME_DIR"}) {
            m_saved.emplace_back(name, qgetenv(name));
            const QString folder = m_dir.path() + QLatin1Char('/') + QString::fromLatin1(name);
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
        makeDialog(kWaitMs);
    }
    void makeDialog(int typedCommandTimeoutMs)
    {
        ewftool::QuellbayOptions options;
        options.ewfmgrProgram = QStringLiteral(EWFMGR_BINARY);
        options.typedCommandTimeoutMs = typedCommandTimeoutMs;
        dialog.reset();
        dialog = std::make_unique<CQuellbayDlg>(options);
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    QLineEdit* commandEdit() const { return dialog->findChild<QLineEdit*>(); }

    // Types a line and clicks "执行"; returns the whole output once the command has ended.
    QString runTyped(const QString& line)
    {
        commandEdit()->setText(line);
        button(QStringLiteral("执行"))->click();
        EXPECT_TRUE(waitFor([this] { return !dialog->isRunning(); }, kWaitMs)) << line.toStdString();
        return dialog->outputText();
    }

    std::unique_ptr<CQuellbayDlg> dialog;

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

QString numbers(int last)
{
    QString text;
    for (int i = 1; i <= last; ++i)
        text += QString::number(i) + QLatin1Char('\n');
    return text;
}

// A socket file as a program that crashed leaves it: bound, but nobody listens.
void leaveStaleSocket(const std::filesystem::path& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
    ::close(fd);
}

// What the restart question showed, and how it was answered.
struct Question {
    QString text;
    bool noIsDefault = false;
    bool asked = false;
};

// Answers the next question box with `answer` once it is shown.
void answerNextQuestion(QMessageBox::StandardButton answer, Question& seen)
{
    auto* timer = new QTimer(QCoreApplication::instance()); // freed with the application at the latest
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->text(), box->defaultButton() == box->button(QMessageBox::No), true};
        timer->stop();
        timer->deleteLater();
        box->button(answer)->click();
    });
    timer->start();
}

} // namespace

TEST_F(QuellbayWorld, ViewShowsTheWholeReportAndOkKeepsTheCommandLine)
{
    button(QStringLiteral("查看"))->click();
    EXPECT_EQ(dialog->commandText(), QStringLiteral("ewfmgr c: -all"));
    ASSERT_TRUE(waitFor([this] { return !dialog->isRunning(); }, kWaitMs));
    const QString report = dialog->outputText();
    EXPECT_TRUE(report.startsWith(QStringLiteral("受保护的卷 c:"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("下次开机"))) << report.toStdString();
    // The report is in the tool's language: no English word but the names of programs.
    const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{2,}"));
    EXPECT_FALSE(QString(report).remove(QStringLiteral("overlayroot")).contains(englishWord)) << report.toStdString();
    testsupport::saveScreenshot(*dialog, QStringLiteral("quellbay"));
    // So is the reason a command could not be run.
    commandEdit()->setText(QStringLiteral("/no/such/program"));
    button(QStringLiteral("执行"))->click();
    ASSERT_TRUE(waitFor([this] { return !dialog->isRunning(); }, kWaitMs));
    EXPECT_EQ(dialog->outputText(), QStringLiteral("无法执行“/no/such/program”：找不到该程序")) << dialog->outputText().toStdString();

    commandEdit()->setText(QStringLiteral("echo typed"));
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return !dialog->isRunning(); }, kWaitMs));
    EXPECT_EQ(dialog->commandText(), QStringLiteral("echo typed"));
    EXPECT_TRUE(dialog->outputText().contains(QStringLiteral("lo:"))) << dialog->outputText().toStdString();
}

TEST_F(QuellbayWorld, TypedCommandsShowTheirWholeOutputOrWhyTheyFailed)
{
    const struct {
        const char* line;
        QString output;
    } cases[] = {
        {"seq 1 20000", numbers(20000)}, // about 106 KiB
        {"sh -c \"echo out; echo err >&2\"", QStringLiteral("out\nerr\n")},
        // Split like a shell, run without one: nothing is expanded or chained.
        {"echo \"a  b\" $HOME ;ls", QStringLiteral("a  b $HOME ;ls\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runTyped(QString::fromUtf8(c.line)), c.output) << c.line;

    EXPECT_TRUE(runTyped(QStringLiteral("no-such-command-here")).startsWith(QStringLiteral("无法执行“no-such-command-here”")));
    EXPECT_FALSE(runTyped(QStringLiteral("   ")).isEmpty());

    const QString cut = runTyped(QStringLiteral("seq 1 100000"));
    EXPECT_TRUE(cut.startsWith(numbers(20000)));
    EXPECT_TRUE(cut.contains(QStringLiteral("输出超过 256 KiB"))) << cut.right(120).toStdString();
    EXPECT_LT(cut.size(), 256 * 1024 + 100);
}

TEST_F(QuellbayWorld, ALongCommandCanBeStoppedAndTimesOut)
{
    commandEdit()->setText(QStringLiteral("sleep 600"));
    button(QStringLiteral("执行"))->click();
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_FALSE(button(QStringLiteral("查看"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("重启系统"))->isEnabled());
    button(QStringLiteral("停止"))->click();
    ASSERT_TRUE(waitFor([this] { return !dialog->isRunning(); }, kWaitMs));
    EXPECT_TRUE(dialog->outputText().contains(QStringLiteral("已停止")));
    EXPECT_TRUE(button(QStringLiteral("查看"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("停止"))->isEnabled());

    // The same command left alone runs into the typed commands' time limit.
    makeDialog(kShortTimeoutMs);
    EXPECT_TRUE(runTyped(QStringLiteral("sleep 600")).contains(QStringLiteral("超过")));
}

TEST_F(QuellbayWorld, RestartOnlyAfterYesAndNamesARunningSurveyProgram)
{
    int reboots = 0;
    platform::setRebootHook([&reboots] {
        ++reboots;
        return platform::RebootResult{true, {}};
    });
    Question seen;
    answerNextQuestion(QMessageBox::No, seen);
    button(QStringLiteral("重启系统"))->click();
    EXPECT_TRUE(seen.asked);
    EXPECT_TRUE(seen.noIsDefault);
    EXPECT_FALSE(seen.text.contains(QStringLiteral("测量程序"))) << seen.text.toStdString();
    EXPECT_EQ(reboots, 0);

    platform::link::LocalLink sounder(QStringLiteral("fathomix"));
    ASSERT_TRUE(sounder.listen());
    leaveStaleSocket(platform::link::linkDir() / "kestrova-1.sock");
    answerNextQuestion(QMessageBox::Yes, seen);
    button(QStringLiteral("重启系统"))->click();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("fathomix"))) << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains(QStringLiteral("kestrova"))) << "a socket nobody listens on is no program";
    EXPECT_EQ(reboots, 1);

    platform::setRebootHook([] { return platform::RebootResult{false, "Access denied"}; });
    answerNextQuestion(QMessageBox::Yes, seen);
    button(QStringLiteral("重启系统"))->click();
    EXPECT_TRUE(dialog->outputText().contains(QStringLiteral("Access denied")));
    platform::setRebootHook({});
}

// The about item of the Windows system menu is a button here; its box names the program.
TEST_F(QuellbayWorld, TheAboutButtonShowsTheProgramsName)
{
    testsupport::ModalLook about;
    testsupport::acceptNextModal(about);
    button(QStringLiteral("关于 Quellbay(&A)..."))->click();
    EXPECT_EQ(about.title, QStringLiteral("关于 Quellbay"));
    EXPECT_EQ(about.labels, (QStringList{QStringLiteral("Quellbay 1.0 版"), QStringLiteral("版权所有 (C) 2026")}));
}

TEST(RestartQuestion, NamesUncommittedChangesAndSurveyPrograms)
{
    ewftool::RestartRisks risks;
    EXPECT_EQ(ewftool::restartQuestion(risks), QStringLiteral("确定要重启系统吗？"));
    risks.protectedNow = true;
    EXPECT_FALSE(ewftool::restartQuestion(risks).contains(QStringLiteral("写保护"))) << "nothing to lose";
    risks.changes.entries = 12;
    risks.changes.bytes = 3 * 1024 * 1024;
    risks.surveyPrograms = QStringList{QStringLiteral("kestrova"), QStringLiteral("fathomix")};
    const QString question = ewftool::restartQuestion(risks);
    EXPECT_TRUE(question.contains(QStringLiteral("12 项，3.0 MiB"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("kestrova、fathomix"))) << question.toStdString();
}
