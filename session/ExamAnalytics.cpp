/*
 * Sends the completion event and stores a flag, so that later completions send nothing.
 */
#include "session/ExamAnalytics.h"

#include "data/KeyName.h"
#include "data/TableKeyValue.h"
#include "online/Analytics.h"

void ExamAnalytics::SendComplete1Analytics()
{
    const std::string done = TableKeyValue::Read(KeyName::Complete1, "").Value;
    // An empty value and a stored "False" both mean not sent yet.
    if (done.empty() || done == "False") {
        Analytics::SendEvent("complete_1");
        TableKeyValue::Update(KeyName::Complete1, true);
    }
}
