/*
 * Performs one HTTP exchange through libcurl and succeeds only on status 200. WykonajHttp checks
 * the address with AdresHttp, configures the transfer and lets Collect fill the caller's string
 * through a Sink on its own stack. On false, `blad` holds the reason and the reply string may hold
 * part of a body, so callers should test the result first.
 */
#include "QelHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

struct Sink {
    std::string* out;
    std::size_t limit;
};

// Returning less than the size offered makes libcurl abort the transfer with a write error, which
// is how the size limit works. With a limit of 1000 and 900 bytes held, 100 more are stored but
// 101 are refused.
std::size_t Collect(char* data, std::size_t size, std::size_t n, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    if (sink->out->size() + size * n > sink->limit)
        return 0;
    sink->out->append(data, size * n);
    return size * n;
}

} // namespace

bool AdresHttp(const std::string& url)
{
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

bool WykonajHttp(const WymianaHttp& w, std::string& odpowiedz, std::string& blad)
{
    odpowiedz.clear();
    if (!AdresHttp(w.adres)) {
        blad = "adres serwera musi zaczynać się od http:// lub https://";
        return false;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        blad = "brak klienta HTTP";
        return false;
    }
    Sink sink{&odpowiedz, w.limitRozmiaru};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, w.adres.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A limit of 30 gives 10 seconds to connect within 30 overall; a limit of 5 gives 5 for both.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(w.limitCzasu, 10L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, w.limitCzasu);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (w.post) {
        headers = curl_slist_append(headers, ("Content-Type: " + w.typTresci).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl does not copy the body, so w.tresc must stay unchanged until the transfer ends.
        // The explicit size lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, w.tresc.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(w.tresc.size()));
    }
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        blad = std::string("serwer nie odpowiada (") + curl_easy_strerror(rc) + ")";
        return false;
    }
    if (status != 200) {
        blad = "serwer odpowiedział kodem HTTP " + std::to_string(status);
        return false;
    }
    return true;
}

} // namespace qel
