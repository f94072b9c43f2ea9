#pragma once
// What a restart of the boat PC would cost, asked before it happens: changes that live only in the
// protection's memory layer, and survey programs of this user that are running.
#include <QString>
#include <QStringList>

#include "ewftool/write_filter.h"

namespace ewftool {

struct RestartRisks {
    bool protectedNow = false;
    ChangeSize changes;
    QStringList surveyPrograms; // "kestrova", "fathomix"
};

// The survey programs whose link socket answers now.
QStringList runningSurveyPrograms();

RestartRisks currentRestartRisks(WriteFilter& filter);

// The question put to the crew before a restart; it names each risk.
QString restartQuestion(const RestartRisks& risks);

} // namespace ewftool
