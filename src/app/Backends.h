#pragma once
// The services the game process starts, picked when it is built: the desktop's, or the
// browser's. Both sides implement the same interfaces, so nothing else knows which it got.
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#ifdef __EMSCRIPTEN__
#include "platform/net/WebHttpClient.h"
#include "platform/services/WebShareSheet.h"
#include "platform/services/WebUrlOpener.h"
#else
#include "platform/net/CurlHttpClient.h"
#endif

namespace tb {

#ifdef __EMSCRIPTEN__
using HttpBackend = WebHttpClient;
using UrlOpenerBackend = WebUrlOpener;
using ShareSheetBackend = WebShareSheet;
#else
using HttpBackend = CurlHttpClient;
using UrlOpenerBackend = DesktopUrlOpener;
using ShareSheetBackend = DesktopShareSheet;
#endif

}  // namespace tb
