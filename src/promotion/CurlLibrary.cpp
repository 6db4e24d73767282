// libcurl is native only: the browser build fetches through the page.
#ifndef __EMSCRIPTEN__
#include "promotion/CurlLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace promotion::curl_library {

namespace {

// Stand-ins while libcurl cannot be loaded: every download fails with a reason, nothing crashes.
CURLcode FailedInit(long) {
    return CURLE_FAILED_INIT;
}
CURL* NoHandle() {
    return nullptr;
}
CURLcode NoOption(CURL*, CURLoption, ...) {
    return CURLE_FAILED_INIT;
}
CURLcode NoTransfer(CURL*) {
    return CURLE_FAILED_INIT;
}
CURLcode NoInfo(CURL*, CURLINFO, ...) {
    return CURLE_FAILED_INIT;
}
void NoCleanup(CURL*) {}
const char* Unavailable(CURLcode) {
    return "libcurl could not be loaded";
}
void NoFree(void*) {}
CURLU* NoUrl() {
    return nullptr;
}
CURLUcode NoUrlSet(CURLU*, CURLUPart, const char*, unsigned int) {
    return CURLUE_OUT_OF_MEMORY;
}
CURLUcode NoUrlGet(CURLU*, CURLUPart, char**, unsigned int) {
    return CURLUE_OUT_OF_MEMORY;
}
void NoUrlCleanup(CURLU*) {}
CURLM* NoMulti() {
    return nullptr;
}
CURLMcode NoMultiHandle(CURLM*, CURL*) {
    return CURLM_BAD_HANDLE;
}
CURLMcode NoMultiPerform(CURLM*, int* running) {
    if (running) *running = 0;
    return CURLM_BAD_HANDLE;
}
CURLMcode NoMultiPoll(CURLM*, curl_waitfd[], unsigned int, int, int* numfds) {
    if (numfds) *numfds = 0;
    return CURLM_BAD_HANDLE;
}
CURLMsg* NoMultiInfo(CURLM*, int* queued) {
    if (queued) *queued = 0;
    return nullptr;
}
CURLMcode NoMultiCleanup(CURLM*) {
    return CURLM_BAD_HANDLE;
}

Functions Failing() {
    return Functions{FailedInit,     NoHandle,     NoOption,    NoTransfer,    NoInfo,
                     NoCleanup,      Unavailable,  NoFree,      NoUrl,         NoUrlSet,
                     NoUrlGet,       NoUrlCleanup, NoMulti,     NoMultiHandle, NoMultiHandle,
                     NoMultiPerform, NoMultiPoll,  NoMultiInfo, NoMultiCleanup};
}

struct Loaded {
    Loaded() {
        functions = Failing();
        ok = library.loaded() && library.Bind(bound.global_init, "curl_global_init") &&
             library.Bind(bound.easy_init, "curl_easy_init") &&
             library.Bind(bound.easy_setopt, "curl_easy_setopt") &&
             library.Bind(bound.easy_perform, "curl_easy_perform") &&
             library.Bind(bound.easy_getinfo, "curl_easy_getinfo") &&
             library.Bind(bound.easy_cleanup, "curl_easy_cleanup") &&
             library.Bind(bound.easy_strerror, "curl_easy_strerror") &&
             library.Bind(bound.free, "curl_free") && library.Bind(bound.url, "curl_url") &&
             library.Bind(bound.url_set, "curl_url_set") && library.Bind(bound.url_get, "curl_url_get") &&
             library.Bind(bound.url_cleanup, "curl_url_cleanup") &&
             library.Bind(bound.multi_init, "curl_multi_init") &&
             library.Bind(bound.multi_add_handle, "curl_multi_add_handle") &&
             library.Bind(bound.multi_remove_handle, "curl_multi_remove_handle") &&
             library.Bind(bound.multi_perform, "curl_multi_perform") &&
             library.Bind(bound.multi_poll, "curl_multi_poll") &&
             library.Bind(bound.multi_info_read, "curl_multi_info_read") &&
             library.Bind(bound.multi_cleanup, "curl_multi_cleanup");
        if (ok)
            functions = bound;
        else
            engine::Log::Warning("promotion: cannot load libcurl.so.4 ({})", library.error());
    }
    engine::SharedLibrary library{"libcurl.so.4", "libcurl.so"};
    Functions bound{}, functions{};
    bool ok = false;
};

const Loaded& Instance() {
    static const Loaded loaded;
    return loaded;
}

}  // namespace

bool Load() {
    return Instance().ok;
}

const Functions& Get() {
    return Instance().functions;
}

}  // namespace promotion::curl_library
#endif
