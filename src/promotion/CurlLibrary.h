#pragma once
// libcurl (with its TLS, HTTP/2 and Kerberos libraries), opened when the first download starts: a
// run that downloads nothing never loads it. Include this instead of <curl/curl.h>. While the
// library cannot be loaded the calls fail as curl reports a failure (no handle, CURLE_FAILED_INIT).
#include <curl/curl.h>

namespace promotion::curl_library {

// The functions the game calls, bound from the library.
struct Functions {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

// Opens the library on the first call (once per process, from any thread); false, with one log line
// saying why, when it cannot be opened or lacks a function.
bool Load();
// The bound functions: valid after Load() returned true, and otherwise stand-ins that fail.
const Functions& Get();

}  // namespace promotion::curl_library

// The calls below go through the table, so that nothing links the library itself.
#define curl_global_init ::promotion::curl_library::Get().global_init
#define curl_easy_init ::promotion::curl_library::Get().easy_init
// curl's header may define these two as type-checking macros.
#undef curl_easy_setopt
#undef curl_easy_getinfo
#define curl_easy_setopt ::promotion::curl_library::Get().easy_setopt
#define curl_easy_perform ::promotion::curl_library::Get().easy_perform
#define curl_easy_getinfo ::promotion::curl_library::Get().easy_getinfo
#define curl_easy_cleanup ::promotion::curl_library::Get().easy_cleanup
#define curl_easy_strerror ::promotion::curl_library::Get().easy_strerror
#define curl_free ::promotion::curl_library::Get().free
#define curl_url ::promotion::curl_library::Get().url
#define curl_url_set ::promotion::curl_library::Get().url_set
#define curl_url_get ::promotion::curl_library::Get().url_get
#define curl_url_cleanup ::promotion::curl_library::Get().url_cleanup
#define curl_multi_init ::promotion::curl_library::Get().multi_init
#define curl_multi_add_handle ::promotion::curl_library::Get().multi_add_handle
#define curl_multi_remove_handle ::promotion::curl_library::Get().multi_remove_handle
#define curl_multi_perform ::promotion::curl_library::Get().multi_perform
#define curl_multi_poll ::promotion::curl_library::Get().multi_poll
#define curl_multi_info_read ::promotion::curl_library::Get().multi_info_read
#define curl_multi_cleanup ::promotion::curl_library::Get().multi_cleanup
