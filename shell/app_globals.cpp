/*
 * Defines the program-wide state; the link message number is registered by name while globals are
 * initialised.
 */
#include "shell/app_globals.h"

#include "platform/local_link.h"
#include "shell/sounder_link.h"

const std::uint32_t g_uSounderLinkMsg = platform::link::registerMessage(shell::kSounderLinkMessageName);
std::string g_strMainTitle;
std::mutex g_DepthDataMutex;
int g_bGraphicsChanged = 0;
int g_nOperateMode = 0;
int g_bRefPointSnap = 0;
