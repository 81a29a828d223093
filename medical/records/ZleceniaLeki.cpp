#include "ZleceniaLeki.h"

#include "QelText.h"

#include <cstdio>

namespace qel {

namespace {

std::vector<std::string> Podziel(const std::string& text)
{
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        const auto end = text.find(';', start);
        out.push_back(Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

} // namespace

std::vector<std::string> KodyGodzinPodania(const std::string& godziny)
{
    std::string text = Trim(godziny);
    if (!text.empty() && text.front() == ';')
        text.erase(0, 1);
    std::vector<std::string> out;
    if (text.empty())
        return out;
    for (const std::string& kod : Podziel(text)) {
        if (kod.empty())
            break;
        out.push_back(kod);
    }
    return out;
}

int PodaniaNaDobe(const std::string& godziny, const std::string& pora)
{
    const int ile = static_cast<int>(KodyGodzinPodania(godziny).size());
    if (ile > 0)
        return ile;
    const std::string p = Trim(pora);
    if (p == "R" || p == "P" || p == "W" || p == "1")
        return 1;
    if (p == "O" || p == "2")
        return 2;
    if (p == "3")
        return 3;
    if (p == "4")
        return 4;
    return 0;
}

std::string GodzinyBezPustychKodow(const std::string& godziny)
{
    const std::string text = Trim(godziny);
    const bool wiodacy = !text.empty() && text.front() == ';';
    std::string out;
    for (const std::string& kod : Podziel(wiodacy ? text.substr(1) : text)) {
        if (kod.empty())
            continue;
        if (!out.empty())
            out += ";";
        out += kod;
    }
    return wiodacy && !out.empty() ? ";" + out : out;
}

std::vector<std::string> KodyListy(const std::string& lista)
{
    std::vector<std::string> out;
    for (const std::string& kod : Podziel(lista))
        if (!kod.empty())
            out.push_back(kod);
    return out;
}

std::string NastepnaDobaDojelit(int najwiekszaDoba, const std::vector<std::string>& linie)
{
    char klucz[16];
    std::snprintf(klucz, sizeof klucz, "%02d", najwiekszaDoba);
    auto kluczLinii = [&](std::size_t i) { return Trim(linie[i].substr(0, linie[i].find('='))); };
    for (std::size_t i = 0; i < linie.size(); ++i)
        if (kluczLinii(i) == klucz)
            return i + 1 < linie.size() ? kluczLinii(i + 1) : std::string();
    return linie.empty() ? std::string() : kluczLinii(0);
}

std::string OpisOperacjiP1(const std::string& kod)
{
    static const std::pair<const char*, const char*> opisy[] = {
        {"WYS", "Wysłano do P1"},
        {"PBL", "Odczyt danych po błędzie"},
        {"ODC", "Odczyt statusu w P1"},
        {"ANL", "Anulowanie w P1"},
        {"ODM", "Odmowa realizacji skierowania"},
        {"POB", "Przyjęcie do realizacji skierowania"},
        {"INF", "Informacja o brakach dokumentacji"},
        {"REZ", "Rezygnacja z realizacji"},
        {"ZRZ", "Zakończenie realizacji"},
    };
    const std::string k = Trim(kod);
    for (const auto& [code, text] : opisy)
        if (k == code)
            return text;
    return {};
}

} // namespace qel
