/*
 * Counts today's sessions again and rewrites the goal text when the interface language changes.
 */
#include "home/GoalBubbleView.h"

#include "data/PeriodType.h"
#include "data/TableSession.h"
#include "home/Session.h"
#include "localisation/LocalizeManager.h"
#include "online/NServerTime.h"
#include "platform/scene/FieldReader.h"

// Paired with the removal in OnDestroy, without which the manager would keep a reference to a
// destroyed view.
void GoalBubbleView::Start() { LocalizeManager::AddObserver(*this); }

void GoalBubbleView::OnDestroy() { LocalizeManager::RemoveObserver(*this); }

void GoalBubbleView::OnUpdateLanguageSetting() { UpdateSessionText(); }

void GoalBubbleView::UpdateSessionText()
{
    if (!sessionGoalTxt) {
        return;
    }
    // The server's clock decides which day's count is read.
    const int count = TableSession::Read(PeriodType::Daily, NServerTime::GetServerDateTime()).Session;
    sessionGoalTxt->SetText(Session::GetDailySessionGoalText(count));
}

void GoalBubbleView::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, sessionGoalTxt); }
