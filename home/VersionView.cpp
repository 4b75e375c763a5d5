/*
 * Finds the label once in Awake and rewrites it whenever the object is enabled.
 */
#include "home/VersionView.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/Text.h"

void VersionView::Awake() { versionText = GetComponent<Text>(); }

void VersionView::OnEnable()
{
    if (versionText) {
        versionText->SetText("v" + AppInfo::Version());
    }
}
