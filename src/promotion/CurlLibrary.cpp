// libcurl is native only: the browser build fetches through the page.
#ifndef __EMSCRIPTEN__
#include "promotion/CurlLibrary.h"

#include "engine/platform/LazyLibrary.h"

namespace promotion::curl_library {

namespace {

// Stand-ins while libcurl cannot be loaded: every download fails with a reason, nothing crashes.
CURLcode FailedInit(long) {
    return CURLE_FAILED_INIT;
}
// A null handle is how curl itself reports a failed init, so a caller's usual check catches it.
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
// The count is zeroed as well as the error returned, so a loop that runs while transfers are
// active ends even if it ignores the code.
CURLMcode NoMultiPerform(CURLM*, int* running) {
    if (running) *running = 0;
    return CURLM_BAD_HANDLE;
}
CURLMcode NoMultiPoll(CURLM*, curl_waitfd[], unsigned int, int, int* numfds) {
    if (numfds) *numfds = 0;
    return CURLM_BAD_HANDLE;
}
// Null means no more messages, which ends a loop that drains the queue.
CURLMsg* NoMultiInfo(CURLM*, int* queued) {
    if (queued) *queued = 0;
    return nullptr;
}
CURLMcode NoMultiCleanup(CURLM*) {
    return CURLM_BAD_HANDLE;
}

// Filled by position, so the order must follow the members of Functions. NoMultiHandle stands
// twice, for add and remove, which share a signature; swapping two entries of the same type would
// still compile.
Functions Failing() {
    return Functions{FailedInit,     NoHandle,     NoOption,    NoTransfer,    NoInfo,
                     NoCleanup,      Unavailable,  NoFree,      NoUrl,         NoUrlSet,
                     NoUrlGet,       NoUrlCleanup, NoMulti,     NoMultiHandle, NoMultiHandle,
                     NoMultiPerform, NoMultiPoll,  NoMultiInfo, NoMultiCleanup};
}

bool BindAll(engine::SharedLibrary& library, Functions& functions) {
    return library.Bind(functions.global_init, "curl_global_init") &&
           library.Bind(functions.easy_init, "curl_easy_init") &&
           library.Bind(functions.easy_setopt, "curl_easy_setopt") &&
           library.Bind(functions.easy_perform, "curl_easy_perform") &&
           library.Bind(functions.easy_getinfo, "curl_easy_getinfo") &&
           library.Bind(functions.easy_cleanup, "curl_easy_cleanup") &&
           library.Bind(functions.easy_strerror, "curl_easy_strerror") &&
           library.Bind(functions.free, "curl_free") && library.Bind(functions.url, "curl_url") &&
           library.Bind(functions.url_set, "curl_url_set") &&
           library.Bind(functions.url_get, "curl_url_get") &&
           library.Bind(functions.url_cleanup, "curl_url_cleanup") &&
           library.Bind(functions.multi_init, "curl_multi_init") &&
           library.Bind(functions.multi_add_handle, "curl_multi_add_handle") &&
           library.Bind(functions.multi_remove_handle, "curl_multi_remove_handle") &&
           library.Bind(functions.multi_perform, "curl_multi_perform") &&
           library.Bind(functions.multi_poll, "curl_multi_poll") &&
           library.Bind(functions.multi_info_read, "curl_multi_info_read") &&
           library.Bind(functions.multi_cleanup, "curl_multi_cleanup");
}

const engine::LazyLibrary<Functions>& Library() {
    static const engine::LazyLibrary<Functions> library("promotion", {"libcurl.so.4", "libcurl.so"}, BindAll,
                                                        Failing());
    return library;
}

}  // namespace

bool Load() {
    return Library().loaded();
}

const Functions& Get() {
    return Library().functions();
}

}  // namespace promotion::curl_library
#endif
