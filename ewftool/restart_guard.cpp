/*
 * Gathers what a restart would cost from the write filter's status and from the survey programs
 * that answer on their link sockets, then words it as one question that depends only on the
 * RestartRisks handed in.
 */
#include "ewftool/restart_guard.h"

#include "platform/local_link.h"

namespace ewftool {
namespace {

constexpr const char* kSurveyProgramNames[] = {"kestrova", "fathomix"};
// A live program answers a connect at once; a hung one must not hold the question up.
constexpr int kProbeTimeoutMs = 300;

} // namespace

QStringList runningSurveyPrograms()
{
    QStringList running;
    // Asked once, before the loop, so the probing is not repeated for each name.
    const QStringList peers = platform::link::listeningPeers(kProbeTimeoutMs);
    // The result follows the order of this table, and a program with several listening peers is
    // listed once.
    for (const char* name : kSurveyProgramNames) {
        const QString program = QString::fromLatin1(name);
        for (const QString& peer : peers)
            if (platform::link::identityProgram(peer) == program && !running.contains(program))
                running << program;
    }
    return running;
}

RestartRisks currentRestartRisks(WriteFilter& filter)
{
    const FilterStatus status = filter.status();
    RestartRisks risks;
    risks.protectedNow = status.protectedNow;
    risks.changes = status.changes;
    risks.surveyPrograms = runningSurveyPrograms();
    return risks;
}

QString restartQuestion(const RestartRisks& risks)
{
    QStringList lines;
    // Protection with no changes adds no line; with no running survey program either, only the
    // final question remains.
    if (risks.protectedNow && risks.changes.entries > 0)
        lines << QStringLiteral("写保护已打开：本次开机以来的改动（%1 项，%2）只在内存中，未提交的改动重启后将丢失。")
                     .arg(risks.changes.entries)
                     .arg(QString::fromStdString(formatSize(risks.changes.bytes)));
    if (!risks.surveyPrograms.isEmpty())
        lines << QStringLiteral("测量程序正在运行：%1。重启会中断测量和记录。").arg(risks.surveyPrograms.join(QStringLiteral("、")));
    lines << QStringLiteral("确定要重启系统吗？");
    return lines.join(QLatin1Char('\n'));
}

} // namespace ewftool
