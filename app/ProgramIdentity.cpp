/*
 * Builds an AppIdentity from fixed names and macros set for the build, then hands it to AppInfo,
 * where main reads the version back.
 */
#include "app/ProgramIdentity.h"

#include "platform/core/AppInfo.h"

AppIdentity ProgramIdentity::Get()
{
    AppIdentity identity;
    identity.name = "brimvale";
    identity.version = BRIMVALE_VERSION;
    identity.dataFolderName = "brimvale";
    identity.environmentPrefix = "BRIMVALE_";
    identity.buildAssetsDir = BRIMVALE_BUILD_ASSETS_DIR;
    identity.installAssetsDir = BRIMVALE_INSTALL_ASSETS_DIR;
    return identity;
}

void ProgramIdentity::HandIn() { AppInfo::SetIdentity(Get()); }
