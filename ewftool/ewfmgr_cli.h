#pragma once
// ewfmgr, the write-filter manager the maintenance tool runs:
//   ewfmgr [--root DIR] c: [-all | -enable | -commitanddisable]
// It prints what it did and the protection's state now and after the next boot. A change that
// writes to the system is handed to pkexec when the caller is not root; a refusal is printed.
// --root DIR (a scratch tree for tests) is for the caller's own run only: it is never handed to
// pkexec, and a run that pkexec started refuses it.
#include <QString>
#include <QStringList>
#include <string>

namespace ewftool {

enum EwfmgrExit { kEwfmgrOk = 0, kEwfmgrFailed = 1, kEwfmgrUsage = 2 };

// Runs one command line (the arguments after the program's name) and leaves the report in `out`.
// `selfPath` is this program's file, which pkexec starts again with the rights to change.
int runEwfmgr(const QStringList& args, const QString& selfPath, std::string& out);

} // namespace ewftool
