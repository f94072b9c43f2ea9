// ewfmgr's --root names a scratch tree for the caller's own run: it never reaches a run with
// administrator rights, neither handed on to pkexec nor accepted by a run that pkexec started.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <unistd.h>

#include "ewftool/boot_setting.h"
#include "ewftool_support.h"

using ewftest::readFile;
using ewftest::tempPath;
using ewftest::writeFile;

namespace {

namespace fs = std::filesystem;

// A scratch root with overlayroot installed (so a change needs an administrator), readable by
// every user, and a stand-in pkexec on the PATH that only notes that it was started.
struct ScratchSystem {
    QTemporaryDir dir;
    fs::path base = tempPath(dir);
    fs::path root = base / "root";
    fs::path bin = base / "bin";
    fs::path pkexecRan = base / "pkexec-ran";

    ScratchSystem()
    {
        writeFile(root / ewftool::kOverlayrootConf, "overlayroot=\"\"\n");
        writeFile(bin / "pkexec", "#!/bin/sh\necho \"$@\" > '" + pkexecRan.string() + "'\n");
        fs::permissions(bin / "pkexec", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                             fs::perms::group_read | fs::perms::others_read);
        // The base is writable by all, so the stand-in pkexec can note its start as any user.
        for (const fs::path& p : {base, root, root / "etc", bin})
            fs::permissions(p, fs::perms::all);
        fs::permissions(root / ewftool::kOverlayrootConf, fs::perms::owner_all | fs::perms::others_read);
    }

    // Runs ewfmgr with these arguments, the stand-in pkexec first on the PATH; `prefix` starts it
    // (as another user, for example). The exit code, or -1 when it did not run.
    int run(const QStringList& prefix, const QStringList& args, const QStringList& environment, std::string& out)
    {
        QProcess ewfmgr;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), QString::fromStdString(bin.string()) + QStringLiteral(":") + env.value("PATH"));
        for (const QString& pair : environment)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        ewfmgr.setProcessEnvironment(env);
        ewfmgr.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList command = prefix + QStringList{QStringLiteral(EWFMGR_BINARY)} + args;
        ewfmgr.start(command.first(), command.mid(1));
        if (!ewfmgr.waitForFinished(30000) || ewfmgr.exitStatus() != QProcess::NormalExit)
            return -1;
        out = ewfmgr.readAll().toStdString();
        return ewfmgr.exitCode();
    }
    QStringList rootArgs(const char* command) const
    {
        return {QStringLiteral("--root"), QString::fromStdString(root.string()), QStringLiteral("c:"), QLatin1String(command)};
    }
};

TEST(EwfmgrElevation, ACallerChosenRootIsNeverHandedToPkexec)
{
    ScratchSystem system;
    // The caller must not be root, or no elevation is asked for.
    const QStringList asUser = ::geteuid() == 0 ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}
                                                : QStringList{};
    for (const char* command : {"-enable", "-commitanddisable"}) {
        std::string out;
        const int code = system.run(asUser, system.rootArgs(command), {}, out);
        if (code < 0 || out.find("setpriv:") == 0)
            GTEST_SKIP() << "cannot run as another user here: " << out;
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find("未更改：--root 下的更改需要管理员权限"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(system.pkexecRan)) << readFile(system.pkexecRan);
        EXPECT_FALSE(fs::exists(system.root / ewftool::kOverlayrootLocalConf)) << command;
    }
}

TEST(EwfmgrElevation, ARunStartedByPkexecRefusesACallerChosenRoot)
{
    ScratchSystem system;
    // pkexec runs the program as root and tells it whom for.
    const QStringList asRoot = ::geteuid() == 0 ? QStringList{} : QStringList{QStringLiteral("unshare"), QStringLiteral("-r")};
    const QStringList elevated{QStringLiteral("PKEXEC_UID=1000")};
    for (const char* command : {"-enable", "-commitanddisable", "-all"}) {
        std::string out;
        const int code = system.run(asRoot, system.rootArgs(command), elevated, out);
        if (code < 0 || out.find("unshare:") == 0)
            GTEST_SKIP() << "cannot run as root here: " << out;
        EXPECT_EQ(code, 1) << command << out;
        EXPECT_NE(out.find("未更改：通过 pkexec 取得管理员权限时不接受 --root"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(system.root / ewftool::kOverlayrootLocalConf)) << command;
    }
    // The administrator's own run, not started by pkexec, still works on a scratch root.
    std::string out;
    ASSERT_EQ(system.run(asRoot, system.rootArgs("-enable"), {}, out), 0) << out;
    EXPECT_EQ(ewftool::overlayrootValue(readFile(system.root / ewftool::kOverlayrootLocalConf)), "tmpfs");
}

} // namespace
