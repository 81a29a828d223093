/*
 * Brings signed envelopes to a stable text by cutting out what differs from one signing to the
 * next. Both public functions start from Oczyszczona and differ only in line ends: one drops them,
 * the other writes the caller's.
 */
#include "support/P1KopertyTestowe.h"

#include <algorithm>
#include <regex>

namespace qel::test {

namespace {

// Cuts the first stretch from `from` through the end of `to`, both included. When either mark is
// missing the text comes back unchanged.
std::string BezCzesci(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t a = text.find(from);
    const std::size_t b = a == std::string::npos ? a : text.find(to, a);
    if (b != std::string::npos)
        text.erase(a, b + to.size() - a);
    return text;
}

// Without the signature, the ids, the documents and the declaration.
std::string Oczyszczona(const std::string& envelope)
{
    std::string text = BezCzesci(envelope, "<wsse:Security", "</wsse:Security>");
    // Each embedded document (the text of a "tresc" element, any prefix).
    std::size_t p = 0;
    // Finds the word anywhere, then accepts it only as the name of an opening tag with content.
    // "<a:tresc>" gives the tag "a:tresc" and passes; "</a:tresc>", "<a:tresc/>" and an attribute
    // of that name are skipped. p moves past the word before each test, so the loop always
    // advances.
    while ((p = text.find("tresc", p)) != std::string::npos) {
        const std::size_t lt = text.rfind('<', p);
        const std::size_t gt = text.find('>', p);
        p += 5;
        if (lt == std::string::npos || gt == std::string::npos || text[lt + 1] == '/' || text[gt - 1] == '/' ||
            (text[p] != '>' && text[p] != ' '))
            continue;
        const std::string tag = text.substr(lt + 1, p - lt - 1);
        // The tag ends in "tresc", so one that is not exactly that word has at least six
        // characters and the substr stays in range.
        if (tag.find(' ') != std::string::npos || (tag != "tresc" && tag.substr(tag.size() - 6) != ":tresc"))
            continue;
        const std::size_t e = text.find('<', gt);
        text.replace(gt + 1, e - gt - 1, "...");
    }
    // Short patterns only: std::regex recurses per character.
    text = std::regex_replace(text, std::regex(" wsu:Id=\"[^\"]*\"| xmlns:wsu=\"[^\"]*\"| xmlns:wsse=\"[^\"]*\""), "");
    text = BezCzesci(text, "<?xml", "?>");
    // Drops the line end left where the declaration stood, so the text starts at its first tag.
    text.erase(0, text.find('<'));
    return text;
}

} // namespace

std::string KopertaDoPorownania(const std::string& signedEnvelope)
{
    std::string text = Oczyszczona(signedEnvelope);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

std::string ZlotaKoperta(const std::string& signedEnvelope, const std::string& koniecLinii)
{
    std::string text = Oczyszczona(signedEnvelope);
    // With the carriage returns gone first, "\r\n" and "\n" both give one `koniecLinii`.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += koniecLinii;
        else
            out += c;
    }
    return out;
}

} // namespace qel::test
